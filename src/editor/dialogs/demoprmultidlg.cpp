/*
 * Edits the demo floor sequences of several cars through a single text box, plus one message list
 * common to them. fFloors is a working copy filled from the panel's settings, and fShownCar tells
 * whose sequence is in the box. Text moves from the box to the copy when the car changes and once
 * more in Result, which builds the new settings for the caller. The panel is only read, and must
 * outlive the dialog.
 */
#include "editor/dialogs/demoprmultidlg.h"

#include "demo/demodataprocess.h"
#include "editor/dialogs/demoproperdlg.h"
#include "editor/widgets/widgethint.h"
#include "storage/floornames.h"
#include "surface/livedata.h"
#include "surface/masterpanel.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zp {

// Help text only; nothing in this dialog interprets the letters. The last two entries are one
// sentence broken over two lines.
QStringList TDemoPrMultiDlg::ModifierLines()
{
    return {
        QStringLiteral("A- Turn on Arrival Arrow for this floor in current direction - Travel Arrows will be off "),
        QStringLiteral("U- Turn on UP Arrival Arrow for this floor - Travel Arrows will be off "),
        QStringLiteral("W- Turn on DOWN Arrival Arrow for this floor - Travel Arrows will be off "),
        QStringLiteral("S- Turns on Door Strobe will use the Arrival flags from previous state. "),
        QStringLiteral("D- Add Floor to destination list - Note destinations must be listed in destination control"),
        QStringLiteral("C- Clear Destination List"),
        QStringLiteral("F- Flash Floor - floor text follow the F.  "),
        QStringLiteral("Y- Play Destination Audio"),
        QStringLiteral("V-Play Tone Audio.  number follows the V"),
        QStringLiteral("I- Toggle Secondary I/O.  number follows the I "),
        QStringLiteral("H- Toggle Hall Secondary I/O.  number follows the H"),
        QStringLiteral("P- Show Priority message # the follows the P. "),
        QStringLiteral("T- Top of loop so start again at start of list.  If this is not present then unit will go "
                       "back down through "),
        QStringLiteral("the list. "),
    };
}

TDemoPrMultiDlg::TDemoPrMultiDlg(const TMasterPanel &panel, QWidget *parent) : QDialog(parent), fPanel(panel)
{
    setObjectName(QStringLiteral("DemoPrMultiDlg"));
    setWindowTitle(QStringLiteral("Demo Properties"));
    // Must come before loadSequence, which reads the first car's text from this copy.
    fFloors.SetTransString(panel.DemoSettings().ValidFloors);

    fCar = new QSpinBox(this);
    // The box counts cars from 1, while fShownCar and the sequence calls count from 0.
    fCar->setRange(1, (panel.ComputedLiveDataType() & ldtMultiCar) ? TDemoFloors::CarCount : 8);
    // The filter sees keys before the widget does, so the paging keys can be taken away from the
    // number and the text box.
    fCar->installEventFilter(this);

    fSequence = new QPlainTextEdit(this);
    fSequence->setLineWrapMode(QPlainTextEdit::NoWrap);
    fSequence->setTabChangesFocus(true);
    fSequence->installEventFilter(this);
    SetWidgetHint(fSequence, QStringLiteral("Scan Slots|Seperate each number by a comma or - for a run."));
    fAllFloors = new QPushButton(QStringLiteral("All Floors"), this);
    // Otherwise Qt could make this the button that Enter presses, and floors would be added by
    // accident.
    fAllFloors->setAutoDefault(false);
    connect(fAllFloors, &QPushButton::clicked, this, [this]() {
        const QString floors = fPanel.FloorNames().GetFloorStr(fShownCar);
        QString text = fSequence->toPlainText();
        // Adds to what is there instead of replacing it, on a line of its own: "1,2" becomes
        // "1,2", a line break and then the floor list.
        if (!text.isEmpty() && !text.endsWith(u'\n'))
            text += u'\n';
        fSequence->setPlainText(text + floors);
    });

    fModifiers = new QPlainTextEdit(this);
    fModifiers->setReadOnly(true);
    fModifiers->setLineWrapMode(QPlainTextEdit::NoWrap);
    fModifiers->setPlainText(ModifierLines().join(u'\n'));
    // Wide and tall enough to read every modifier without scrolling.
    int widest = 0;
    for (const QString &line : ModifierLines())
        widest = std::max(widest, fModifiers->fontMetrics().horizontalAdvance(line));
    // The fourteen help lines ask for fifteen line heights plus 12 pixels.
    fModifiers->setMinimumSize(widest + 24, fModifiers->fontMetrics().lineSpacing() * (ModifierLines().size() + 1) + 12);

    auto *notes = new QLabel(
        QStringLiteral("Valid Floors is the list of floors the unit will demo through in test mode.  \n"
                       "If valid floors is left blank then will just put in the Floor list for the design.  \n"
                       "Special Modifiers: put in from of the floor number"),
        this);
    auto *messageNotes = new QLabel(
        QStringLiteral("Valid Priority Messages  is the list of messages the unit will demo through in test mode.  \n"
                       "If left blank then will not show any priority messages in test mode except \n"
                       "for case where \"P\" is used in above list."),
        this);

    fValidMessages = new QLineEdit(panel.DemoSettings().ValidMessages, this);
    SetWidgetHint(fValidMessages, QStringLiteral("Message Numbers|Seperate each number by a comma or - for a run."));

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Car Number:"), this), 0, 0);
    auto *carRow = new QHBoxLayout;
    carRow->addWidget(fCar);
    carRow->addStretch(1);
    grid->addLayout(carRow, 0, 1);
    auto *floorsLabel = new QLabel(QStringLiteral("Valid Floors to\nStop At:"), this);
    floorsLabel->setBuddy(fSequence);
    grid->addWidget(floorsLabel, 1, 0, Qt::AlignTop);
    grid->addWidget(fSequence, 1, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(QStringLiteral("Special Modifiers:"), this));
    side->addWidget(fModifiers, 1);
    grid->addLayout(side, 1, 2);
    grid->addWidget(fAllFloors, 2, 1, Qt::AlignLeft);
    grid->addWidget(notes, 3, 0, 1, 3);
    auto *messagesLabel = new QLabel(QStringLiteral("Valid Priority Messages:"), this);
    messagesLabel->setBuddy(fValidMessages);
    grid->addWidget(messagesLabel, 4, 0);
    grid->addWidget(fValidMessages, 4, 1, 1, 2);
    grid->addWidget(messageNotes, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this connection reaches the override below and its check of the
    // message list.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addWidget(buttons);

    // Called before the signal is connected, while the box is still empty; a store at this point
    // would overwrite the first car's sequence with nothing.
    loadSequence(0);
    connect(fCar, &QSpinBox::valueChanged, this, [this](int number) {
        // The signal carries the new number, but the box still holds the old car's text. Going
        // from car 1 to car 3 stores index 0 and then loads index 2; the other way round, the
        // edits to car 1 would be lost.
        storeSequence(fShownCar);
        loadSequence(number - 1);
    });
    setTabOrder(fCar, fSequence);
    setTabOrder(fSequence, fAllFloors);
    setTabOrder(fAllFloors, fValidMessages);
}

// Drops blank lines at the end but keeps those in between: "1", blank, "2", blank is stored as
// "1", blank, "2". An empty box stores an empty list.
void TDemoPrMultiDlg::storeSequence(int car)
{
    QStringList lines = fSequence->toPlainText().split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    fFloors.SetMemoString(car, lines);
}

void TDemoPrMultiDlg::loadSequence(int car)
{
    fShownCar = car;
    QString text = fFloors.GetMemoString(car);
    // Takes off one closing line break, so the box does not show an extra empty line after the
    // last entry.
    if (text.endsWith(u'\n'))
        text.chop(1);
    fSequence->setPlainText(text);
}

bool TDemoPrMultiDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Page Up / Page Down step the car from the number and from the box.
    if ((watched == fCar || watched == fSequence) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            // The spin box stops at its limits, so Page Down on car 1 changes nothing. Any real
            // step fires valueChanged, which stores and loads the sequences.
            fCar->setValue(fCar->value() + (key == Qt::Key_PageUp ? 1 : -1));
            // The key is used up even at a limit, so the text box does not scroll instead.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A message list that fails the check keeps the dialog open with the input intact. The floor
// sequences are not checked here.
void TDemoPrMultiDlg::accept()
{
    if (!CheckPriorityList(fValidMessages->text()))
        return;
    QDialog::accept();
}

// Not const, because the edits to the car on show exist only in the text box until they are
// stored. Without that first step they would be missing from ValidFloors.
TDemoSettings TDemoPrMultiDlg::Result()
{
    storeSequence(fShownCar);
    // Starts from the panel's current settings, so fields not assigned below keep their values.
    TDemoSettings s = fPanel.DemoSettings();
    // The cars of a multi-car demo follow their sequences step by step.
    s.FloorRunTime = 100;
    s.FloorAcDcTime = 100;
    s.FloorStopTime = 100;
    s.MinFloorRun = 1;
    s.PriorityOffTime = 6000;
    s.PriorityOnTime = 100;
    // One string carries the sequences of all cars, the same form the constructor read.
    s.ValidFloors = fFloors.GetTransString();
    s.ValidMessages = fValidMessages->text();
    return s;
}

} // namespace zp
