#pragma once
// Shared libraries the programs open when first needed instead of at start
// (FFmpeg's module, the Flash module with WebEngine, MediaInfo), each opened
// once and kept until the program ends: what was made with it lives as long.
#include <QString>

#include <type_traits>

namespace zp {

class TModule {
public:
    // The library at path (or a system library by name, with its major
    // version; -1 for none), opened on the first call for it; null when it
    // cannot be opened, why then says why. resolveAll: every symbol now, so
    // a module that does not fit fails here rather than half way through.
    static const TModule *Open(const QString &path, int majorVersion = -1, bool resolveAll = false,
                               QString *why = nullptr);

    // The entry point name, null when there is none.
    void *Symbol(const char *name) const;
    // Sets fn to the entry point name (typed as fn); false when there is none.
    template <typename F>
    bool Take(F &fn, const char *name) const
    {
        fn = reinterpret_cast<std::remove_reference_t<F>>(Symbol(name));
        return fn != nullptr;
    }

    virtual ~TModule() = default;

protected:
    TModule() = default;
};

// One of our own modules: a C function entry() returns its table, whose
// first member is the int Version it was built with. Null (why says why,
// naming what) when the module is missing or does not belong to this program.
template <typename Api>
const Api *ModuleApi(const QString &path, const char *entry, int version, const QString &what, QString *why)
{
    QString error;
    const TModule *module = TModule::Open(path, -1, true, &error);
    if (!module) {
        if (why)
            *why = QStringLiteral("%1 cannot be loaded: %2").arg(what, error);
        return nullptr;
    }
    using TEntry = const Api *(*)();
    TEntry get = nullptr;
    const Api *api = module->Take(get, entry) ? get() : nullptr;
    if (!api || api->Version != version) {
        if (why)
            *why = QStringLiteral("%1 %2 does not belong to this program").arg(what, path);
        return nullptr;
    }
    return api;
}

} // namespace zp
