#pragma once
// Modal dialogs driven by a test: the editor runs every dialog through one
// runner, and a script stands in for it.
#include "editor/modaldialog.h"

#include <QDialog>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace zp::test {

// Stands in for the modal loop of every dialog the editor runs while it
// lives: each dialog goes to the newest handler of its class; the handler's
// result is OK (true) or Cancel. A dialog no handler
// takes goes to the script outside this one; with none, it fails the test
// and is cancelled.
class TDialogScript {
public:
    TDialogScript()
    {
        fPrevious = SetDialogRunner([this](QDialog &d) { return Run(d); });
    }
    ~TDialogScript() { SetDialogRunner(fPrevious); }
    TDialogScript(const TDialogScript &) = delete;
    TDialogScript &operator=(const TDialogScript &) = delete;

    // Returns the handler's number, for Remove.
    template <class Dialog>
    int On(std::function<bool(Dialog &)> run)
    {
        fHandlers.push_back({++fLastId, [run = std::move(run)](QDialog &d) -> std::optional<bool> {
                                 auto *dialog = dynamic_cast<Dialog *>(&d);
                                 if (!dialog)
                                     return std::nullopt;
                                 return run(*dialog);
                             }});
        return fLastId;
    }
    // A handler whose captures are about to go.
    void Remove(int id)
    {
        std::erase_if(fHandlers, [id](const THandler &h) { return h.Id == id; });
    }
    // Shows the dialog, runs run on it, hides it: OK is what run closed it with.
    template <class Dialog>
    int OnShown(std::function<void(Dialog &)> run)
    {
        return On<Dialog>([run = std::move(run)](Dialog &dialog) {
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            run(dialog);
            dialog.hide();
            return dialog.result() == QDialog::Accepted;
        });
    }
    void Clear() { fHandlers.clear(); }
    // The dialogs run so far.
    int opened = 0;

private:
    int Run(QDialog &d)
    {
        for (auto it = fHandlers.rbegin(); it != fHandlers.rend(); ++it)
            if (const std::optional<bool> ok = it->Run(d)) {
                ++opened;
                return *ok ? QDialog::Accepted : QDialog::Rejected;
            }
        if (fPrevious) // a script outside this one
            return fPrevious(d);
        ADD_FAILURE() << "a dialog nobody expected: " << d.metaObject()->className() << " \""
                      << d.windowTitle().toStdString() << "\"";
        return QDialog::Rejected;
    }

    struct THandler {
        int Id;
        std::function<std::optional<bool>(QDialog &)> Run;
    };
    TDialogRunner fPrevious;
    std::vector<THandler> fHandlers;
    int fLastId = 0;
};

} // namespace zp::test
