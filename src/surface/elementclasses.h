#pragma once
// The element classes a layout can name: class name -> how to make one, which
// framing key ("type", "advtype", "emstype") its section carries, and what the
// editor needs to know about the kind (hint, tool-bar icon, popup menu,
// whether it runs on the panel's timer).
//
// Every element kind is registered in RegisterElementClasses(), which the
// registry runs on its first use.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace zp {

class TBaseDisplay;

using TElementFactory = std::unique_ptr<TBaseDisplay> (*)();

// Which popup menu the editor shows for one selected element.
enum class TElementPopup { epElement, epMessages, epDestinations };

struct TElementClass {
    QString ClassName;
    QString FramingKey; // "type", "advtype" or "emstype"
    TElementFactory Create = nullptr;
    QString Hint;        // the placement button's hint, also shown when hovering the element
    QString Icon;        // the placement button's icon name; empty for kinds without a button
    TElementPopup Popup = TElementPopup::epElement;
    bool Timed = false;  // joins the panel's timer list when placed
};

class TElementClasses {
public:
    // The registry of the process, with every element kind registered.
    static TElementClasses &Instance();

    // A later registration of the same name replaces the earlier one.
    void Register(const TElementClass &elementClass);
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

// Registers every element kind of the surface.
void RegisterElementClasses(TElementClasses &classes);

template <class T>
std::unique_ptr<TBaseDisplay> MakeElement()
{
    return std::make_unique<T>();
}

template <class T>
void RegisterElementClass(const char *className, const char *framingKey)
{
    TElementClasses::Instance().Register(QString::fromLatin1(className), QString::fromLatin1(framingKey),
                                         &MakeElement<T>);
}

} // namespace zp
