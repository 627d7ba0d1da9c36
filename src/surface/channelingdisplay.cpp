/*
 * Composes the caption of displays that merge received text into a base text. Base text, run-time
 * text, last priority number, hidden numbers and display state are the inputs; whatever changes
 * one of them ends in Refresh, which recomputes the caption with ComposedText and passes it to
 * SetText. The caption is therefore derived data, and saving writes the base text instead of it.
 */
#include "surface/channelingdisplay.h"

#include "platform/ansicodec.h"
#include "storage/configstore.h"
#include "storage/dispdataitem.h"

namespace zp {

namespace {
const QString kNoDisplay = QStringLiteral("NoDisplay");
}

QString ZeroTerminatedText(const QByteArray &data)
{
    // Bytes after the first zero are dropped, so "AB\0CD" gives "AB"; data without a zero is
    // decoded whole.
    const int end = data.indexOf('\0');
    return decodeAnsi(end < 0 ? QByteArrayView(data) : QByteArrayView(data).first(end));
}

TRunTimeTextDisplay::TRunTimeTextDisplay(const QString &defaultName, int maxHidden)
    : TBaseDisplay(defaultName), fNoDisplayBits(maxHidden)
{
}

void TRunTimeTextDisplay::HandleMessage(TLiveDataMessage &Message)
{
    if (Message.Msg == wmCarPacket) {
        const TWMLPacket packet = Message.As<TWMLPacket>();
        if (int(packet.Data.CarNumber) == fCarNumber) {
            const int p = PriorityNumber(packet.Data.MessNum);
            // The caption depends on the number only through the hidden set, so a repeated number
            // needs no new composition.
            if (p != fLastPNum) {
                fLastPNum = p;
                Refresh();
            }
        }
    } else if (Message.Msg == wmDynamicText) {
        HandleRunTimeText(Message, Message.Byte(4), ZeroTerminatedText(Message.Data));
    }
    TBaseDisplay::HandleMessage(Message);
}

QString TRunTimeTextDisplay::ComposedText() const
{
    // Layout state shows the marker itself, unreplaced, whatever the run-time text or hidden
    // numbers are.
    if (fDisplayState & dsLayout)
        return fBaseText;
    // Numbers beyond the set are never hidden.
    if (fRunTimeText.isEmpty() || fNoDisplayBits.Contains(fLastPNum))
        return QString();
    // With base "Go to {1}" and run-time text "Car 3" this gives "Go to Car 3". A base without the
    // marker is shown unchanged.
    QString text = fBaseText;
    const int at = text.indexOf(Marker);
    if (at >= 0)
        text.replace(at, Marker.size(), fRunTimeText);
    return text;
}

void TRunTimeTextDisplay::Refresh() { SetText(ComposedText()); }

void TRunTimeTextDisplay::SetBaseText(const QString &value)
{
    fBaseText = value;
    Refresh();
}

void TRunTimeTextDisplay::SetRunTimeText(const QString &value)
{
    fRunTimeText = value;
    Refresh();
}

void TRunTimeTextDisplay::SetNoDisplayBits(const TNumberSet &value)
{
    // Copying member by member keeps this element's own upper limit instead of taking over that of
    // the given set.
    fNoDisplayBits = TNumberSet(fNoDisplayBits.MaxMember());
    for (int n : value.Members())
        fNoDisplayBits.Add(n);
    Refresh();
}

QString TRunTimeTextDisplay::NoDisplayText() const { return WriteNumberList(fNoDisplayBits); }

void TRunTimeTextDisplay::SetNoDisplayText(const QString &text)
{
    ReadNumberList(text, fNoDisplayBits); // invalid entries are left out
    Refresh();
}

void TRunTimeTextDisplay::SetDispData(const TDispDataItem *Item)
{
    if (!Item) {
        fBaseText.clear();
        fRunTimeText.clear();
        Refresh();
        return;
    }
    fBaseText = Item->GetText();
    TBaseDisplay::SetDispData(Item);
    // The base class has just passed the raw item text to SetText, so the composed caption must be
    // put back afterwards.
    Refresh();
}

void TRunTimeTextDisplay::SetDisplayState(TDisplayState Value)
{
    // The state has to be stored first, because ComposedText reads it.
    TBaseDisplay::SetDisplayState(Value);
    Refresh();
}

void TRunTimeTextDisplay::LoadConfigData(TLargeIniFile &ConfigIni)
{
    TBaseDisplay::LoadConfigData(ConfigIni);
    TDispDataItem item;
    item.LoadFromConfigIni(ConfigIni, QString());
    fBaseText = item.GetText();
    ReadNumberList(ConfigIni.ReadString(kNoDisplay, QString()), fNoDisplayBits);
    Refresh();
}

void TRunTimeTextDisplay::SaveConfigData(TLargeIniFile &ConfigIni)
{
    // The base saves first so that the item written below has the last word on the keys both
    // write.
    TBaseDisplay::SaveConfigData(ConfigIni);
    // The element's own item carries the base text in place of "Base".
    TDispDataItem item;
    GetDispDataItem(&item);
    item.SetText(fBaseText);
    item.SaveToConfigIni(ConfigIni, QString());
    if (fBaseText.isEmpty())
        ConfigIni.WriteString(QStringLiteral("Text0"), QStringLiteral("\"\""));
    ConfigIni.WriteString(kNoDisplay, NoDisplayText());
}

TChannelingDisplay::TChannelingDisplay() : TRunTimeTextDisplay(QStringLiteral("Channeling Display"), MaxHiddenPriority)
{
}

void TChannelingDisplay::HandleRunTimeText(const TLiveDataMessage &, int kind, const QString &text)
{
    // Other kinds leave the current text standing; an empty text of kind 1 blanks the caption
    // outside layout state.
    if (kind == 1)
        SetRunTimeText(text);
}

} // namespace zp
