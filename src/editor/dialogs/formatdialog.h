#pragma once
// The frame of the text element editors: the File and Help menus, the font
// and effect tool bar with its Ok button, the sample element over the picture
// of the design under the edited element, a body for the editor's own
// controls, and OK / Cancel. Nothing reaches the edited element from here:
// each editor copies its result back after an OK.
#include <QDialog>
#include <QImage>

#include <memory>

class QAction;
class QDialogButtonBox;
class QMenu;
class QMenuBar;
class QVBoxLayout;

namespace zp {

class TBaseDisplay;
class TDispDataItem;
class TFontToolBar;
class TSamplePanel;

class TFormatDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFormatDialog(QWidget *parent = nullptr);
    ~TFormatDialog() override;

    // Takes the sample element (a new element of the edited class) and binds
    // the tool bar to it. Returns it.
    TBaseDisplay *SetSample(std::unique_ptr<TBaseDisplay> sample);
    TBaseDisplay *Sample() const;
    // The edited element's size; the sample and its panel follow.
    void SetEditSize(int width, int height);
    // The picture of the design under the edited element.
    void SetImageBkgnd(const QImage &image);
    // Font, alignment, effects and text of the sample.
    void SetItem(const TDispDataItem &item);
    // What every editor takes from the edited element first: the design's
    // picture folder and boot count for the sample's panel, the element's
    // size and its item.
    void ReadCommon(const TBaseDisplay &element);
    TDispDataItem Item() const;

    TFontToolBar *ToolBar() const { return fToolBar; }
    TSamplePanel *SamplePanel() const { return fSamplePanel; }
    QMenuBar *MenuBar() const { return fMenuBar; }
    QMenu *FileMenu() const { return fFileMenu; }
    // A menu of the editor's own, before Help.
    QMenu *AddMenu(const QString &title);
    QAction *OkAction() const { return fOkAction; }
    QAction *SaveAndExitAction() const { return fSaveAndExit; }
    QAction *ExitAction() const { return fExit; }
    QAction *HelpContentsAction() const { return fHelpContents; }
    QDialogButtonBox *ButtonBox() const { return fButtons; }

    // Closing without OK goes through CanCancel first.
    void reject() override;

protected:
    // Where the editor puts its own controls, below the sample.
    QVBoxLayout *Body() const { return fBody; }
    // Asked before the dialog closes without OK; false keeps it open.
    virtual bool CanCancel() { return true; }

private:
    QMenuBar *fMenuBar = nullptr;
    QMenu *fFileMenu = nullptr;
    QMenu *fHelpMenu = nullptr;
    QAction *fSaveAndExit = nullptr;
    QAction *fExit = nullptr;
    QAction *fHelpContents = nullptr;
    QAction *fOkAction = nullptr;
    TFontToolBar *fToolBar = nullptr;
    TSamplePanel *fSamplePanel = nullptr;
    QVBoxLayout *fBody = nullptr;
    QDialogButtonBox *fButtons = nullptr;
};

} // namespace zp
