#pragma once
// Displays that show a fixed base text with a text received at run time put
// in at the marker "{1}", and show nothing for chosen priority numbers: the
// channeling display here, the real-time display beside it.
#include "storage/floornames.h"
#include "surface/basedisplay.h"

namespace zp {

// What the channeling and real-time displays share.
class TRunTimeTextDisplay : public TBaseDisplay {
public:
    static inline const QString Marker = QStringLiteral("{1}");

    // maxHidden: the highest priority number that can be hidden.
    TRunTimeTextDisplay(const QString &defaultName, int maxHidden);

    void HandleMessage(TLiveDataMessage &Message) override;
    // From the editor: the item's text becomes the base text; no item clears
    // the base and the run-time text.
    void SetDispData(const TDispDataItem *Item) override;
    void SetDisplayState(TDisplayState Value) override;
    void LoadConfigData(TLargeIniFile &ConfigIni) override;
    void SaveConfigData(TLargeIniFile &ConfigIni) override;

    QString BaseText() const { return fBaseText; }
    void SetBaseText(const QString &value);
    QString RunTimeText() const { return fRunTimeText; }
    void SetRunTimeText(const QString &value);

    // Priority numbers at which nothing shows.
    const TNumberSet &NoDisplayBits() const { return fNoDisplayBits; }
    void SetNoDisplayBits(const TNumberSet &value);
    QString NoDisplayText() const;
    void SetNoDisplayText(const QString &text);
    int LastPNum() const { return fLastPNum; }

    // The caption: the base text in layout mode; in view mode nothing while
    // the run-time text is empty or the priority number is hidden, else the
    // base text with its first "{1}" replaced by the run-time text.
    QString ComposedText() const;
    void Refresh();

protected:
    // The run-time text message, kind in the first byte of the message word.
    virtual void HandleRunTimeText(const TLiveDataMessage &Message, int kind, const QString &text) = 0;
    // The priority number as this kind keeps it.
    virtual int PriorityNumber(int messNum) const { return messNum; }

    QString fBaseText;
    QString fRunTimeText;
    TNumberSet fNoDisplayBits;
    int fLastPNum = 0;
};

class TChannelingDisplay : public TRunTimeTextDisplay {
public:
    static constexpr int MaxHiddenPriority = 63;

    TChannelingDisplay();
    QString ClassName() const override { return QStringLiteral("TChannelingDisplay"); }

    QString ChannelingText() const { return fRunTimeText; }

protected:
    void HandleRunTimeText(const TLiveDataMessage &Message, int kind, const QString &text) override;
};

// The zero-terminated 8-bit text a message carries beside its record.
QString ZeroTerminatedText(const QByteArray &data);

} // namespace zp
