#include "surface/elementclasses.h"

#include "platform/errors.h"
#include "surface/basedisplay.h"

namespace zp {

TElementClasses &TElementClasses::Instance()
{
    static TElementClasses instance;
    return instance;
}

void TElementClasses::Register(const QString &className, const QString &framingKey, TElementFactory create)
{
    for (auto &c : fClasses) {
        if (c.ClassName.compare(className, Qt::CaseInsensitive) == 0) {
            c = TElementClass{className, framingKey, create};
            return;
        }
    }
    fClasses.push_back(TElementClass{className, framingKey, create});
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
