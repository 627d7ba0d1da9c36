/*
 * Keeps one process-wide table of element classes, filled on first use, and makes elements from
 * their class names. Find scans the table from the front, and Create and FramingKey build on it:
 * for an unknown name Create throws, while FramingKey answers "type". Registering a name again
 * overwrites its row, so a name occurs once at most. ClassNames lists the rows in the order they
 * were first registered.
 */
#include "surface/elementclasses.h"

#include "platform/errors.h"
#include "surface/arrowdisplay.h"
#include "surface/basedisplay.h"
#include "surface/channelingdisplay.h"
#include "surface/destinationdisplay.h"
#include "surface/floordisplay.h"
#include "surface/genericdisplay.h"
#include "surface/messagedisplay.h"
#include "surface/realtimedisplay.h"
#include "surface/stocktickerdisplay.h"
#include "surface/tempdisplay.h"
#include "surface/timedatedisplay.h"

namespace zp {

void RegisterElementClasses(TElementClasses &classes)
{
    using P = TElementPopup;
    // MakeElement<T> is instantiated here for each class and its address stored as a plain
    // function pointer, so the header declaring the class must be included above.
    const auto add = [&classes](const char *name, const char *framing, TElementFactory create, const char *hint,
                                const char *icon, P popup, bool timed) {
        classes.Register(TElementClass{QString::fromLatin1(name), QString::fromLatin1(framing), create,
                                       QString::fromLatin1(hint), QString::fromLatin1(icon), popup, timed});
    };
    add("TTimeDateDisplay", "type", &MakeElement<TTimeDateDisplay>, "Time Display", "time", P::epElement, false);
    add("TTempDisplay", "type", &MakeElement<TTempDisplay>, "Temperature Display", "temperature", P::epElement,
        false);
    add("TFloorDisplay", "type", &MakeElement<TFloorDisplay>, "Floor Position", "floor", P::epElement, false);
    add("TArrowDisplay", "type", &MakeElement<TArrowDisplay>, "Direction Display", "direction", P::epElement,
        false);
    add("TFMTDisplay", "type", &MakeElement<TFMTDisplay>, "Priority, Landing, and Scheduled Messages", "messages",
        P::epMessages, true);
    add("TStockTickerDisplay", "advtype", &MakeElement<TStockTickerDisplay>, "Stock Ticker Display", "stockticker",
        P::epElement, true);
    add("TDestinationDisplay", "advtype", &MakeElement<TDestinationDisplay>, "Destination Display", "destination",
        P::epDestinations, true);
    add("TGenericDisplay", "advtype", &MakeElement<TGenericDisplay>, "Generic Messages", "generic", P::epElement,
        false);
    add("TRealTimeDisplay", "emstype", &MakeElement<TRealTimeDisplay>, "Real Time Message - Intercomm", "realtime",
        P::epElement, false);
    add("TChannelingDisplay", "emstype", &MakeElement<TChannelingDisplay>, "", "", P::epElement, false);
}

TElementClasses &TElementClasses::Instance()
{
    // The initializer of a local static runs once, even when several threads arrive together. It
    // fills a separate object passed by reference; calling RegisterElementClass<T> from inside it
    // would enter Instance() again before the static is ready.
    static TElementClasses instance = [] {
        TElementClasses classes;
        RegisterElementClasses(classes);
        return classes;
    }();
    return instance;
}

void TElementClasses::Register(const TElementClass &elementClass)
{
    // A name already present is overwritten in place, so it keeps its position in ClassNames but
    // takes the new spelling.
    for (auto &c : fClasses) {
        if (c.ClassName.compare(elementClass.ClassName, Qt::CaseInsensitive) == 0) {
            c = elementClass;
            return;
        }
    }
    // Growing the vector can move its rows, so a pointer obtained from Find must not be kept
    // across a registration.
    fClasses.push_back(elementClass);
}

void TElementClasses::Register(const QString &className, const QString &framingKey, TElementFactory create)
{
    // Hint, icon, popup and timer mark stay at their defaults. Replacing a fully described class
    // through this overload therefore resets those four.
    TElementClass c;
    c.ClassName = className;
    c.FramingKey = framingKey;
    c.Create = create;
    Register(c);
}

const TElementClass *TElementClasses::Find(const QString &className) const
{
    for (const auto &c : fClasses)
        if (c.ClassName.compare(className, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

std::unique_ptr<TBaseDisplay> TElementClasses::Create(const QString &className) const
{
    const TElementClass *c = Find(className);
    // A row registered with a null factory is reported just like an unknown name.
    if (!c || !c->Create)
        throw EUserError(QStringLiteral("Class %1 not found").arg(className));
    return c->Create();
}

QString TElementClasses::FramingKey(const QString &className) const
{
    const TElementClass *c = Find(className);
    return c ? c->FramingKey : QStringLiteral("type");
}

QStringList TElementClasses::ClassNames() const
{
    QStringList names;
    for (const auto &c : fClasses)
        names << c.ClassName;
    return names;
}

} // namespace zp
