#pragma once
// The element classes a layout can name: class name -> how to make one and
// which framing key ("type", "advtype", "emstype") its section carries.
//
// An element kind registers itself from its own .cpp file, inside namespace zp:
//
//     ZP_REGISTER_ELEMENT_CLASS(TFloorDisplay, "type")
//
// The surface library is linked whole (see src/surface/CMakeLists.txt), so a
// registration in a file nothing else refers to still runs at start-up.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zp {

class TBaseDisplay;

using TElementFactory = std::unique_ptr<TBaseDisplay> (*)();

struct TElementClass {
    QString ClassName;
    QString FramingKey; // "type", "advtype" or "emstype"
    TElementFactory Create = nullptr;
};

class TElementClasses {
public:
    static TElementClasses &Instance();

    // A later registration of the same name replaces the earlier one.
    void Register(const QString &className, const QString &framingKey, TElementFactory create);
    // Class names compare without regard to case. Null when not registered.
    const TElementClass *Find(const QString &className) const;
    // Throws EUserError "Class X not found" for an unknown name.
    std::unique_ptr<TBaseDisplay> Create(const QString &className) const;
    // The framing key of a class; "type" for one that is not registered.
    QString FramingKey(const QString &className) const;
    QStringList ClassNames() const;

private:
    std::vector<TElementClass> fClasses;
};

template <class T>
bool RegisterElementClass(const char *className, const char *framingKey)
{
    TElementClasses::Instance().Register(QString::fromLatin1(className), QString::fromLatin1(framingKey),
                                         []() -> std::unique_ptr<TBaseDisplay> { return std::make_unique<T>(); });
    return true;
}

} // namespace zp

#define ZP_REGISTER_ELEMENT_CLASS(Class, FramingKey)                                                   \
    namespace {                                                                                        \
    [[maybe_unused]] const bool zpRegistered_##Class = ::zp::RegisterElementClass<Class>(#Class, FramingKey); \
    }
