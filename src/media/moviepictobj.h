#pragma once
// Movie files (".avi", ".mpg", ".wmv"). Playback is not built yet: the object
// reads the play count and shows nothing, so scheduled items never wait on it.
#include "media/qvpicture.h"

namespace zp {

class TDSQVPictObj : public TPictureQVPictObj {
public:
    static const TQVPictObjClassInfo ClassInfo;

    explicit TDSQVPictObj(TQVPicture *owner);
    TQVPictObjClass ClassType() const override { return &ClassInfo; }

    QString LoadText(const QString &value) override;
    TDoneStatusValues GetDoneStatus() override;

    // Plays still to come as read from the reference: n > 0, or -1 = endless.
    int PlayCount() const { return fPlayMedia; }

protected:
    int fPlayMedia = 0;
    QString fLastFileName;
};

} // namespace zp
