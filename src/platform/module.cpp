/*
 * Opens shared libraries at run time and hands out their symbols. Open looks up path and version
 * in a static map under a mutex, loads on a miss and stores the outcome, failures included, so a
 * library that failed is not tried again. Nothing is erased from the map, so returned pointers
 * stay usable by later callers.
 */
#include "platform/module.h"

#include <QLibrary>
#include <QMutex>

#include <map>
#include <memory>

namespace zp {

namespace {

class TLoadedModule : public TModule {
public:
    explicit TLoadedModule(std::unique_ptr<QLibrary> library) : fLibrary(std::move(library)) {}
    void *symbol(const char *name) const { return reinterpret_cast<void *>(fLibrary->resolve(name)); }

private:
    std::unique_ptr<QLibrary> fLibrary; // never unloaded
};

struct TOpened {
    std::unique_ptr<TLoadedModule> module; // null when it would not open
    QString error;
};

} // namespace

const TModule *TModule::Open(const QString &path, int majorVersion, bool resolveAll, QString *why)
{
    static QMutex mutex;
    static std::map<QString, TOpened> opened; // kept to the end, as the libraries are
    const QMutexLocker lock(&mutex);
    // The version is part of the key, so one name asked for with two major versions gives two
    // entries.
    const QString key = path + u'\n' + QString::number(majorVersion);
    auto found = opened.find(key);
    if (found == opened.end()) {
        auto library = majorVersion >= 0 ? std::make_unique<QLibrary>(path, majorVersion) : std::make_unique<QLibrary>(path);
        if (resolveAll)
            library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
        TOpened entry;
        if (library->load())
            entry.module = std::make_unique<TLoadedModule>(std::move(library));
        else
            entry.error = library->errorString();
        found = opened.emplace(key, std::move(entry)).first;
    }
    if (!found->second.module && why)
        *why = found->second.error;
    return found->second.module.get();
}

// The cast holds because Open creates its modules as TLoadedModule.
void *TModule::Symbol(const char *name) const { return static_cast<const TLoadedModule *>(this)->symbol(name); }

} // namespace zp
