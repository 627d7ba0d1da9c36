/*
 * Picks one of four pictures from the direction bits in car packets and hides the element at
 * chosen floor slots. A packet for this element's car sets the direction, which loads the picture
 * through SetText(), and then the slot, which decides visibility. The hidden slots live in a bit
 * set that is read from and written to the layout as range text.
 */
#include "surface/arrowdisplay.h"

#include "storage/configstore.h"

#include <QRegularExpression>

namespace zp {

namespace {

// Key per picture index: "UpDirection" holds the picture for downward travel
// (index 1) and "DwnDirection" the one for upward travel (index 2).
const char *const kImageKeys[TArrowDisplay::ImageCount] = {"NoDirection", "UpDirection", "DwnDirection",
                                                            "BothDirection"};

// A number of a "NoDisplay" item, or -1 when it does not parse.
int slotNumber(QStringView text)
{
    int v = 0;
    if (text.trimmed().isEmpty() || !TryStrToInt(text.trimmed(), v))
        return -1;
    return v;
}

bool isRangeSeparator(QChar c) { return c == QLatin1Char('-') || c == QLatin1Char('.'); }

// A reference is stored on one line; a layout value never holds a line break.
QString firstLine(const QString &text)
{
    const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return cut < 0 ? text : text.left(cut);
}

} // namespace

TArrowDisplay::TArrowDisplay() : TBaseDisplay(QStringLiteral("Direction Display")) {}

void TArrowDisplay::HandleMessage(TLiveDataMessage &Message)
{
    // Packets for other cars change nothing here, but each message still goes on to the base
    // class, which sets the result.
    if (Message.Msg == wmCarPacket) {
        const TWMLPacket packet = Message.As<TWMLPacket>();
        if (packet.Data.CarNumber == fCarNumber) {
            const int flags = packet.Data.Flags;
            // Bits 2-3 hold the direction used when following travel, bits 6-7 the other one.
            // Masking with 3 keeps the value within the four pictures: flags 0x48 give 2 when
            // following travel and 1 otherwise.
            SetDirection(fFollowTraveling ? (flags >> 2) & 3 : (flags >> 6) & 3);
            SetActiveFloor(packet.Data.Scan);
        }
    }
    TBaseDisplay::HandleMessage(Message);
}

void TArrowDisplay::SetDirection(int d)
{
    if (d == fDirection || d < 0 || d >= ImageCount)
        return;
    fDirection = d;
    SetText(fImageNames[std::size_t(d)]);
}

void TArrowDisplay::SetActiveFloor(int s)
{
    if (s == fActiveFloor)
        return;
    fActiveFloor = s;
    UpdateVisibility();
}

void TArrowDisplay::SetDisplayState(TDisplayState Value)
{
    // The base class makes the element visible whenever it is outside layout state, so the slot
    // rule has to be applied again afterwards.
    TBaseDisplay::SetDisplayState(Value);
    UpdateVisibility();
}

void TArrowDisplay::UpdateVisibility()
{
    // In layout state dsHidden decides and slots are ignored, so a hidden slot cannot make the
    // element vanish while it is being edited. The starting slot -1 counts as not hidden.
    if (fDisplayState & dsLayout)
        SetVisible(!(fDisplayState & dsHidden));
    else
        SetVisible(!SlotHidden(fActiveFloor));
}

QString TArrowDisplay::NoDisplayText() const
{
    QString text;
    int s = 1;
    while (s <= MaxSlot) {
        if (!fInVisibleArray.test(std::size_t(s))) {
            ++s;
            continue;
        }
        // Extends the run to its last set slot. With 3, 4, 5 and 7 set, the first pass writes
        // "3-5," and goes on at 6.
        int e = s;
        while (e + 1 <= MaxSlot && fInVisibleArray.test(std::size_t(e + 1)))
            ++e;
        text += (e == s) ? QStringLiteral("%1,").arg(s) : QStringLiteral("%1-%2,").arg(s).arg(e);
        s = e + 1;
    }
    return text;
}

void TArrowDisplay::SetNoDisplayText(const QString &text)
{
    fInVisibleArray.reset();
    // The comma that NoDisplayText() leaves at the end yields an empty last item, which
    // slotNumber() turns into -1 and the loop skips.
    for (const QString &item : text.split(QLatin1Char(','))) {
        // First number, a run of "-" or ".", then the optional second number.
        qsizetype sep = 0;
        while (sep < item.size() && !isRangeSeparator(item[sep]))
            ++sep;
        qsizetype next = sep;
        while (next < item.size() && isRangeSeparator(item[next]))
            ++next;
        qsizetype end = next;
        while (end < item.size() && !isRangeSeparator(item[end]))
            ++end;
        // For "3..5" sep is 1, next is 3 and end is 4, giving 3 and 5. An item that starts with a
        // separator has no first number and is skipped.
        const int first = slotNumber(QStringView(item).left(sep));
        const int second = next < item.size() ? slotNumber(QStringView(item).mid(next, end - next)) : -1;
        if (first < 0 || first > 128)
            continue;
        // Without a usable second number only the first slot is hidden, so "9-300" hides 9. A
        // descending range such as "7-3" hides nothing.
        if (second < 0 || second == first || second > MaxSlot) {
            fInVisibleArray.set(std::size_t(first));
        } else if (second > first) {
            for (int s = first; s <= second; ++s)
                fInVisibleArray.set(std::size_t(s));
        }
    }
    UpdateVisibility();
}

void TArrowDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    for (int i = 0; i < ImageCount; ++i)
        fImageNames[std::size_t(i)] = ConfigIni.ReadString(QString::fromLatin1(kImageKeys[i]), QString());
    // The present value serves as the default, so a layout without this key leaves it as it is.
    fFollowTraveling = ConfigIni.ReadBoolean(QStringLiteral("FollowTraveling"), fFollowTraveling);
    SetNoDisplayText(ConfigIni.ReadString(QStringLiteral("NoDisplay"), QString()));
}

void TArrowDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::SaveConfigData(ConfigIni);
    for (int i = 0; i < ImageCount; ++i)
        ConfigIni.WriteString(QString::fromLatin1(kImageKeys[i]),
                              QStringLiteral("\"%1\"").arg(firstLine(fImageNames[std::size_t(i)])));
    ConfigIni.WriteBoolean(QStringLiteral("FollowTraveling"), fFollowTraveling);
    ConfigIni.WriteString(QStringLiteral("NoDisplay"), NoDisplayText());
}

} // namespace zp
