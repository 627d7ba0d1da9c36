#pragma once
// Flash movies (".swf"). There is no Flash player here yet: the object keeps
// the reference and shows what the still-picture loader makes of the file.
#include "media/qvpicture.h"

namespace zp {

class TSWFQVPictObj : public TPictureQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TSWFQVPictObj(TQVPicture *owner) : TPictureQVPictObj(owner) {}
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    QString LoadText(const QString &value) override;

protected:
    QString fLastFileName = QStringLiteral(" ");
    QString fLoadString;
};

} // namespace zp
