/*
 * Moves one simulated car and reports its state. In single-car use FloorCycle is a timed state
 * machine that picks random targets and steps slot by slot, while PriorityCycle switches message
 * numbers; in multi-car use SequenceTimer walks the list built by prepareSequence. SetDisplayPanel
 * has to come first, since it fills the floor table, the slot limits and the sequence that the
 * rest reads. Timed steps and keys write the same fields, fScan, fFlags, fFloortext and fMessnum,
 * which CarPacket turns into bytes when asked. Destination and secondary-input changes do not wait
 * for that: they leave at once through fSend.
 */
#include "demo/demodataobject.h"

#include "platform/ansicodec.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdlib>

namespace zp {

namespace {

const QString kBlankFloor = QStringLiteral("   ");
// The raw byte a walk starts against: the counter's start, and the high bit
// with no floor, so the first entry already shows its own direction.
constexpr int kRawStart = 128;

// The editor joins the lines of a car's sequence with four blanks; such a run
// separates entries just as a comma does.
QString sequenceText(const QString &text)
{
    // The pattern takes the whole run of blanks, so the padding of a following short name goes
    // with it: "1", six blanks and "2" become "1,2".
    static const QRegularExpression lineBreak(QStringLiteral(" {4,}"));
    QString t = text;
    return t.replace(lineBreak, QStringLiteral(","));
}

// Gives a name the three-character form used for looking up and showing floors: "7" gets two
// blanks in front, "1234" is cut to "123".
QString rightAligned3(const QString &text)
{
    const QString t = text.trimmed();
    return t.size() >= 3 ? t.left(3) : QString(3 - t.size(), QLatin1Char(' ')) + t;
}

} // namespace

TDemoDataObject::TDemoDataObject(TRandom &random, TSend send)
    : fRandom(random), fSend(std::move(send))
{
    // -1 lies below either possible lowest slot (0 or 1), so a place that holds no floor cannot
    // pass the range test in ChooseTarget.
    fValidfloors.fill(-1);
    fFloorAscS.SetAllowRepeats(true);
}

// The sequence, the valid lists and the direction state of an earlier design are cleared before
// the null check, so an empty car keeps none of them. Only the pointer to the settings is stored,
// and the timer steps read their times through it, so the object must stay in place while the car
// uses it.
void TDemoDataObject::SetDisplayPanel(const TDemoPanelSettings *settings, int logicalCar)
{
    fSettings = settings;
    fFloortext = QStringLiteral("     ");
    fValidfloors.fill(-1);
    fValidFloorCount = 0;
    fValidMessages.fill(0);
    fValidMessageCount = 0;
    fSequence.clear();
    fIndex = -1;
    fRestart = false;
    fLastRawScan = kRawStart;
    fTestState = demoUpFloors;
    fDestStatus.fill(false);
    fDestFlash.fill(false);
    fArrivalMask = ArrivalMaskOff;
    fJustRun = false;
    if (!settings) return;

    const bool zeroStart = settings->FloorNames.GetZeroStart();
    const QString floorStr = settings->FloorNames.GetFloorStr(logicalCar);
    fAsciiToScan = TAsciiToScan();
    fAsciiToScan.SetZeroStart(zeroStart);
    fAsciiToScan.SetTransString(floorStr);
    // Each slot takes four characters, three of text and a line feed, so slot n starts at n * 4.
    // Without a zero start the first floor is slot 1, and the filler keeps that rule by occupying
    // slot 0.
    fPanelFloors = (zeroStart ? QString() : QStringLiteral("@!#\n")) + fAsciiToScan.FloorList();
    fLowScan = zeroStart ? 0 : 1;
    // An empty floor list counts as one floor, so the highest slot is never below the lowest. Ten
    // floors give 1 to 10, or 0 to 9 with a zero start.
    fHighScan = fLowScan + std::max(fAsciiToScan.GetCount(), 1) - 1;

    TDemoFloors demoFloors;
    demoFloors.SetTransString(settings->ValidFloors);
    const QString demoStr = sequenceText(demoFloors.GetDemoFloorStr(logicalCar));

    // The sequence: the car's own demo floors when the design lists demo
    // floors at all (a car the list leaves out has none and stands still),
    // else the car's floor names.
    fFloorAscS = TAsciiToScan();
    // The assignment above replaced the object set up in the constructor, so repeats have to be
    // allowed again; a sequence may call at one floor several times.
    fFloorAscS.SetAllowRepeats(true);
    fFloorAscS.SetZeroStart(zeroStart);
    fFloorAscS.SetTransString(settings->ValidFloors.trimmed().isEmpty() ? floorStr : demoStr);

    // Valid floors: each listed floor that the car has, by its first position.
    if (!demoStr.trimmed().isEmpty()) {
        TAsciiToScan listed;
        listed.SetZeroStart(zeroStart);
        listed.SetTransString(demoStr);
        for (const auto &e : listed.Entries()) {
            if (fValidFloorCount >= MaxValidFloors) break;
            const QString entry = e.Floor + QLatin1Char('\n');
            // Moving four characters at a time keeps a comparison from straddling two names. A
            // match at character 8 gives slot 2; a listed name the car lacks adds nothing.
            for (int pos = 0; pos + 4 <= fPanelFloors.size(); pos += 4) {
                if (QStringView(fPanelFloors).mid(pos, 4) == entry) {
                    fValidfloors[fValidFloorCount++] = pos / 4;
                    break;
                }
            }
        }
    }
    // Without valid floors there is no target to draw, so StepToward sends the car from one end to
    // the other instead.
    fJustRun = fValidFloorCount == 0;

    // Valid priority numbers: whole numbers only, so "11" does not admit 1.
    fMessageAscS = TAsciiToScan();
    fMessageAscS.SetTransString(settings->ValidMessages);
    // Counting upwards stores each number once and in rising order, whatever the order or repeats
    // in the list. 0 is left out because it stands for no message.
    for (int k = 1; k <= MaxPriority && fValidMessageCount < MaxValidMessages; ++k) {
        const QString number = QString::number(k);
        for (const auto &e : fMessageAscS.Entries()) {
            if (e.Floor.trimmed() == number) {
                fValidMessages[fValidMessageCount++] = k;
                break;
            }
        }
    }

    // The start slot is set first because ChooseTarget measures the next trip from the old
    // fTarget.
    fScan = fTarget = fLowScan;
    ChooseTarget();
    fMessnum = 0;
    fPriorityState = PriorityOffState;
    fPriorityET.Set(settings->PriorityOffTime);
    fFlags = 0;
    fScanState = demoRun;
    fScanET.Set(-1);
    fFloortext = FloorTextOf(fScan);

    // Comes last: it reads fAsciiToScan, fFloorAscS and fLowScan, all set above.
    prepareSequence(settings->UseAscii);
}

std::vector<int> TDemoDataObject::ValidFloors() const
{
    return {fValidfloors.begin(), fValidfloors.begin() + fValidFloorCount};
}

std::vector<int> TDemoDataObject::ValidMessages() const
{
    return {fValidMessages.begin(), fValidMessages.begin() + fValidMessageCount};
}

QString TDemoDataObject::FloorTextOf(int scan) const
{
    // A slot needs its full four characters. Three floors from slot 0 make 12, so slot 2 passes
    // and slot 3 gives blanks.
    if (scan < 0 || (scan + 1) * 4 > fPanelFloors.size()) return kBlankFloor;
    const QString text = fPanelFloors.mid(scan * 4, 3);
    return text == QLatin1String("@!#") ? kBlankFloor : text;
}

// Draws until a valid floor lies more than MinFloorRun away from the previous target: with a
// minimum of 2 and an old target of 5, 7 is refused and 8 is taken. After 51 draws the last one
// stands even if it fails, so a car with a single valid floor cannot hang here; FloorCycle copes
// with a target equal to the current slot.
void TDemoDataObject::ChooseTarget()
{
    if (fHighScan == fLowScan) {
        fTarget = fLowScan;
        return;
    }
    const int minRun = fSettings ? fSettings->MinFloorRun : 0;
    int pick = -1;
    for (int i = 0; i < 51; ++i) {
        pick = fValidfloors[fRandom.next(fValidFloorCount)];
        if (pick >= fLowScan && pick <= fHighScan && std::abs(pick - fTarget) > minRun) break;
    }
    fTarget = pick;
}

// Sets the direction bits and the floor text, and moves one slot unless move is false. An equal
// target counts as up. At the ends the direction is turned round whatever the target, because the
// car can only leave the other way.
void TDemoDataObject::StepToward(int target, bool move)
{
    const bool up = target >= fScan;
    if (move) fScan += up ? 1 : -1;
    int bits = up ? (cfTravelUp | cfArrivalUp) : (cfTravelDown | cfArrivalDown);
    if (fScan <= fLowScan) {
        bits = cfTravelUp | cfArrivalUp;
        if (fScan < fLowScan) {
            fScan = fLowScan;
            // The target lies two slots past the end so that the distance there is still 2 and
            // FloorCycle stays in demoRun. With slots 1 to 5 the target is 7: the step from 5 to 6
            // is pulled back to 5 and the target becomes -1.
            if (fJustRun) fTarget = fHighScan + 2;
        }
    }
    if (fScan >= fHighScan) {
        bits = cfTravelDown | cfArrivalDown;
        if (fScan > fHighScan) {
            fScan = fHighScan;
            if (fJustRun) fTarget = fLowScan - 2;
        }
    }
    // Only the four direction bits are replaced; door, fire and flash bits survive a step.
    fFlags = (fFlags & ~(cfTravelDown | cfTravelUp | cfArrivalDown | cfArrivalUp)) | bits;
    fFloortext = FloorTextOf(fScan);
}

// One trip from slot 1 to 4: demoStart closes the door, demoRun steps to 2 and 3, and at distance
// 1 demoSlow makes the last step to 4 and hands over to demoStop. A trip of one slot goes from
// demoStart straight to demoSlow. Each state sets the wait before the next one acts.
void TDemoDataObject::FloorCycle()
{
    if (!fSettings || !fScanET.Expired()) return;
    switch (fScanState) {
    case demoStop:
        ChooseTarget();
        // Without moving, this already shows the direction of the next trip while the door stands
        // open.
        StepToward(fTarget, false);
        fFlags |= cfDoorOpen;
        fScanET.Set(fSettings->FloorStopTime);
        fScanState = demoStart;
        break;
    case demoStart: {
        fFlags &= ~cfDoorOpen;
        fScanET.Set(fSettings->FloorAcDcTime);
        const int distance = std::abs(fTarget - fScan);
        fScanState = distance == 0 ? demoStop : distance == 1 ? demoSlow : demoRun;
        break;
    }
    case demoRun:
        fFlags &= ~cfDoorOpen;
        if (fScan == fTarget) {
            // Already there (a target that no pick could move): stop instead
            // of running away from it.
            fScanET.Set(fSettings->FloorAcDcTime);
            fScanState = demoStop;
            break;
        }
        StepToward(fTarget);
        fScanET.Set(fSettings->FloorRunTime);
        fScanState = std::abs(fTarget - fScan) > 1 ? demoRun : demoSlow;
        break;
    case demoSlow:
        StepToward(fTarget);
        fScanET.Set(fSettings->FloorAcDcTime);
        fScanState = demoStop;
        break;
    }
}

// fPriorityState names what the next expiry does, not what is showing now. SetDisplayPanel starts
// in PriorityOffState, so the first message comes only after two waits of PriorityOffTime.
void TDemoDataObject::PriorityCycle()
{
    if (!fSettings || !fPriorityET.Expired()) return;
    if (fPriorityState == PriorityOnState) {
        fMessnum = fValidMessages[fRandom.next(fValidMessageCount)];
        fPriorityState = PriorityOffState;
        fPriorityET.Set(fSettings->PriorityOnTime);
    } else {
        fMessnum = 0;
        fPriorityState = PriorityOnState;
        fPriorityET.Set(fSettings->PriorityOffTime);
    }
    // Overrides a number drawn just above, so this setting never shows a message, though the timer
    // keeps running.
    if (fSettings->PriorityOffTime == TDemoPanelSettings::NeverPriority) fMessnum = 0;
}

// ---- The multi-car sequence ---------------------------------------------------

void TDemoDataObject::prepareSequence(bool useAscii)
{
    // Gives each entry a byte that sequenceStep compares with that of the entry taken before. The
    // direction at an entry comes from its floor and the next different floor in the list; if none
    // follows, the last direction stays.
    const auto &entries = fFloorAscS.Entries();
    const int n = static_cast<int>(entries.size());
    // Entries holding P, D, F, Y, V, I or H are not floors; U, W, A, C, T and S
    // only mark a floor.
    QStringList work;
    work.reserve(n);
    for (const auto &e : entries) {
        QString w = e.Floor;
        for (QChar &c : w) {
            // The comma only marks the entry as no floor. Such an entry takes the place of the
            // last real floor, or of "  L" at the start of the list.
            if (QStringLiteral("PDFYVIH").contains(c)) c = QLatin1Char(',');
            else if (QStringLiteral("UWACTS").contains(c)) c = QLatin1Char(' ');
        }
        work << (w.contains(QLatin1Char(',')) ? w : rightAligned3(w));
    }
    auto scanOf = [this](const QString &floor) { return fAsciiToScan.Convert(floor, 0, 0); };

    QString lastReal = QStringLiteral("  L");
    bool goingUp = true;
    int counter = 128;
    int highBit = 128;
    fSequence.clear();
    fSequence.reserve(n);
    for (int i = 0; i < n; ++i) {
        const bool isFloor = !work[i].contains(QLatin1Char(','));
        if (isFloor) lastReal = work[i];
        const QString floor = lastReal;
        QString next = floor;
        for (int j = i + 1; j < n; ++j) {
            if (!work[j].contains(QLatin1Char(',')) && work[j] != floor) {
                next = work[j];
                break;
            }
        }
        const int scan = scanOf(floor);
        const int nextScan = scanOf(next);
        const bool wasUp = goingUp;
        if (nextScan < scan) goingUp = false;
        else if (nextScan > scan) goingUp = true;
        // From the lowest slot the car can only go up, even when no different floor follows.
        if (scan == fLowScan) goingUp = true;

        int raw;
        if (useAscii) {
            // A plain int is not cut to eight bits, so a long run in one direction keeps rising or
            // falling.
            counter += goingUp ? 1 : -1;
            raw = counter;
        } else {
            // highBit and goingUp start and flip together, so the bit is set exactly while going
            // up. Slots 3, 5, 4 give 131, 5, 4: the drop from 131 to 5 shows the turn at slot 5
            // although 5 lies above 3.
            if (goingUp != wasUp) highBit ^= 128;
            raw = (scan | highBit) & 0xFF;
            if (raw == 0) raw = 128;
        }
        fSequence.push_back({entries[i].Floor, raw});
    }
}

// Clears the flash bit on one expiry and steps on the next, so a new entry comes every second 700
// ms wait.
void TDemoDataObject::SequenceTimer()
{
    if (fSequence.empty() || !fScanET.Expired()) return;
    if (fFlags & cfMessageFlash) {
        fFlags &= ~cfMessageFlash;
        fScanET.Set(SequenceFlashMs);
        return;
    }
    fFlags |= cfMessageFlash;
    fScanET.Set(SequenceFlashMs);
    StepSequence();
}

void TDemoDataObject::StepSequence()
{
    // A list made only of I and H entries would step for ever; one pass over
    // the list and back is the most a step can take.
    const int limit = 2 * static_cast<int>(fSequence.size()) + 2;
    for (int i = 0; i < limit && sequenceStep(); ++i) {
    }
}

// Takes the next entry and acts on its code letter. Turning at either end changes only fTestState,
// so the end entry is taken twice: three entries run 0, 1, 2, 2, 1, 0, 0, 1.
bool TDemoDataObject::sequenceStep()
{
    const int n = static_cast<int>(fSequence.size());
    if (n == 0) return false;
    if (fRestart) {
        fRestart = false;
        fTestState = demoUpFloors;
        fIndex = 0;
    } else if (fTestState == demoUpFloors) {
        if (fIndex < n - 1) ++fIndex;
        else fTestState = demoDownFloors;
    } else {
        if (fIndex > 0) {
            --fIndex;
        } else {
            fTestState = demoUpFloors;
            fIndex = 0;
        }
    }
    fIndex = std::clamp(fIndex, 0, n - 1);

    const TSequenceEntry &entry = fSequence[fIndex];
    QString text = entry.Text;
    // Compared with the entry taken just before, so walking back through the list shows the
    // opposite direction: 131 then 132 is up, 132 then 131 is down.
    const bool up = entry.Raw >= fLastRawScan;
    fLastRawScan = entry.Raw;
    QChar code;
    // The order of this string decides, not the position in the text, and one letter at most is
    // blanked out.
    for (QChar c : QStringLiteral("UWADCPTIH")) {
        const int at = text.indexOf(c);
        if (at >= 0) {
            code = c;
            text[at] = QLatin1Char(' ');
            break;
        }
    }
    const QString floor = rightAligned3(text);
    const int number = text.trimmed().toInt();
    const int scan = fAsciiToScan.Convert(floor, 0, 0);

    int flags = cfMessageFlash;
    if (code == QLatin1Char('U')) flags |= cfArrivalUp;
    else if (code == QLatin1Char('W')) flags |= cfArrivalDown;
    else if (code == QLatin1Char('A')) flags |= up ? cfArrivalUp : cfArrivalDown;
    else flags |= up ? cfTravelUp : cfTravelDown;

    // Replaces all flags, so door and fire bits set by keys are dropped here, unlike in
    // StepToward.
    auto setCar = [&] {
        fFlags = flags;
        fFloortext = floor;
        fScan = scan;
    };
    switch (code.unicode()) {
    case 'D':
        // A destination entry leaves the car where it is; the flash bit is set because the Right
        // key gets here without SequenceTimer.
        sendDestination(1, floor, 0, 1);
        fFlags |= cfMessageFlash;
        return false;
    case 'C':
        sendDestination(2, floor, 0, 1);
        setCar();
        return false;
    case 'T':
        // The first entry's direction is judged against this entry's byte,
        // so a jump back down to the start shows as going down.
        setCar();
        fRestart = true;
        return false;
    case 'I':
        toggleSecondary(fCarNum, number, false);
        return true;
    case 'H':
        toggleSecondary(TSecondaryIOSets::HallSlot(fCarNum), number, false);
        return true;
    case 'P':
        setPriority(number);
        fFlags |= cfMessageFlash;
        return false;
    default:
        setCar();
        return false;
    }
}

// Stops at the ends instead of wrapping: one more than 63 stays 63.
void TDemoDataObject::setPriority(int value)
{
    fMessnum = std::clamp(value, 0, MaxPriority);
}

// ---- Messages ---------------------------------------------------------------------

void TDemoDataObject::sendDestination(int command, const QString &floor, int slot, int source)
{
    TDestination_record r;
    r.Command = static_cast<std::uint8_t>(command);
    const QByteArray text = encodeAnsi(rightAligned3(floor).leftJustified(3, QLatin1Char(' ')));
    for (int i = 0; i < 3; ++i) r.Floor[i] = text.at(i);
    r.Slot = static_cast<std::uint8_t>(slot);
    r.Source = static_cast<std::uint8_t>(source);
    TLiveDataMessage m = TLiveDataMessage::From(r);
    if (fSend) fSend(m);
}

void TDemoDataObject::toggleSecondary(int slot, int number, bool clearFirst)
{
    // Clearing first leaves number as the only one switched in that slot's set. The message goes
    // out even without a set to switch.
    if (fSecondaryIO) {
        if (clearFirst) fSecondaryIO->Clear(slot);
        fSecondaryIO->Toggle(slot, number);
    }
    TDestination_record r;
    r.Command = 1;
    r.Slot = static_cast<std::uint8_t>(number);
    r.Source = 3;
    TLiveDataMessage m = TLiveDataMessage::From(r);
    if (fSend) fSend(m);
}

// fFloortext can hold five blanks before a floor is shown, so it is cut to three. Flag bits above
// the low byte move down by eight: cfFireMain, 0x100, becomes 0x01 in Flags2.
TWMLPacket TDemoDataObject::CarPacket() const
{
    TWMLPacket p;
    const QByteArray text = encodeAnsi(fFloortext.left(3).leftJustified(3, QLatin1Char(' ')));
    p.DAscii.Flags2 = static_cast<std::uint8_t>((fFlags >> 8) & 0xFF);
    p.DAscii.MSChar = static_cast<std::uint8_t>(text.at(0));
    p.DAscii.MDChar = static_cast<std::uint8_t>(text.at(1));
    p.DAscii.LSChar = static_cast<std::uint8_t>(text.at(2));
    p.Data.Scan = static_cast<std::uint8_t>(fScan);
    p.Data.MessNum = static_cast<std::uint8_t>(fMessnum);
    p.Data.Flags = static_cast<std::uint8_t>(fFlags & 0xFF);
    p.Data.CarNumber = static_cast<std::uint8_t>(fCarNum);
    return p;
}

QString TDemoDataObject::StateText() const
{
    return QStringLiteral("Floor: ") + TFloorNames::StoredToEdit(FloorTextOf(fScan)) + QStringLiteral(" (")
           + QString::number(fScan) + QStringLiteral(") Priority: ") + QString::number(fMessnum)
           + QStringLiteral(" Dir: ") + ((fFlags & cfTravelUp) ? QStringLiteral("UP   ") : QStringLiteral("DOWN "))
           + QStringLiteral(" Door: ") + ((fFlags & cfDoorOpen) ? QStringLiteral(" Open") : QStringLiteral(" Close"));
}

// The target moves along with the scan, otherwise the car would run on to the target drawn in
// SetDisplayPanel. With both equal, demoRun goes to demoStop and a new trip starts from here.
void TDemoDataObject::TakeShownState(int scan, int messnum, int flags)
{
    fScan = scan;
    fTarget = scan;
    fMessnum = std::clamp(messnum, 0, MaxPriority);
    fFlags = flags;
    fFloortext = FloorTextOf(fScan);
}

// ---- Keys ---------------------------------------------------------------------------

bool TDemoDataObject::KeyDown(const TDemoKey &key)
{
    const bool shift = key.modifiers & Qt::ShiftModifier;
    const bool ctrl = key.modifiers & Qt::ControlModifier;
    switch (key.key) {
    case Qt::Key_Space:
        fMessnum = 0;
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The number changes first, so the toggles below use the new one. Shift replaces the
        // numbers already on, Ctrl alone adds to them or removes one.
        setPriority(fMessnum + (key.key == Qt::Key_PageUp ? 1 : -1));
        if (shift && ctrl) toggleSecondary(TSecondaryIOSets::HallSlot(fCarNum), fMessnum, true);
        else if (shift) toggleSecondary(fCarNum, fMessnum, true);
        else if (ctrl) toggleSecondary(fCarNum, fMessnum, false);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        StepToward(key.key == Qt::Key_Up ? fScan + 1 : fScan - 1);
        fFlags |= cfDoorOpen;
        if (key.key == Qt::Key_Up) fFlags &= fArrivalMask;
        return true;
    case Qt::Key_Right:
        StepSequence();
        return true;
    case Qt::Key_A:
        // ArrivalMaskOff is -193, all bits but 0x40 and 0x80. Switching on also lights the arrival
        // bit that matches the present travel direction, without waiting for a step.
        if (fArrivalMask == ArrivalMaskOff) {
            fArrivalMask = ArrivalMaskOn;
            if (fFlags & cfTravelUp) fFlags |= cfArrivalUp;
            if (fFlags & cfTravelDown) fFlags |= cfArrivalDown;
        } else {
            fArrivalMask = ArrivalMaskOff;
        }
        fFlags &= fArrivalMask;
        return true;
    case Qt::Key_C:
        fFlags &= ~cfDoorOpen;
        return true;
    case Qt::Key_O:
        fFlags |= cfDoorOpen;
        return true;
    case Qt::Key_D:
    case Qt::Key_F:
        // The two arrays hold slots 0 to 250. Outside them the key still counts as handled.
        if (fScan < 0 || fScan > 250) return true;
        if (key.key == Qt::Key_D) {
            fDestStatus[fScan] = !fDestStatus[fScan];
            sendDestination(fDestStatus[fScan] ? 1 : 0, FloorTextOf(fScan), fScan, 2);
        } else {
            fDestFlash[fScan] = !fDestFlash[fScan];
            // Ending the flash leaves the destination lit, so the status is set either way and
            // command 1 follows instead of 0.
            fDestStatus[fScan] = true;
            sendDestination(fDestFlash[fScan] ? 3 : 1, FloorTextOf(fScan), fScan, 2);
        }
        return true;
    case Qt::Key_E:
        fDestStatus.fill(false);
        fDestFlash.fill(false);
        sendDestination(4, kBlankFloor, fScan, 2);
        return true;
    case Qt::Key_L:
        fFlags ^= cfFireAlternate;
        return true;
    case Qt::Key_M:
        fFlags ^= cfFireMain;
        return true;
    case Qt::Key_T:
        fFlags ^= cfMessageFlash;
        return true;
    default:
        return false;
    }
}

} // namespace zp
