/*
 * Shows and edits the font, alignment, colours and effects of one display element, the sample.
 * User actions on the controls end in Apply, which changes the sample, has Refresh read everything
 * back into the controls and then emits changed. The controls therefore hold no state of their own
 * beyond a size still being typed. The size box takes a detour through TakeFontSize, which checks
 * the text on Enter, on leaving the box or on a pick from the list. Two flags, fRefreshing and
 * fTakingSize, stop these paths from re-entering each other.
 */
#include "editor/widgets/fonttoolbar.h"

#include "editor/modaldialog.h"

#include "packaging/userfonts.h"
#include "platform/userinterface.h"
#include "render/textpaint.h"
#include "surface/basedisplay.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QVBoxLayout>

namespace zp {

namespace {

// Positions in these two lists are cast straight to TEffectDirection and TEffectOption, and
// Refresh uses the values as positions, so the order must stay that of the enums.
const char *const kDirections[] = {"None", "Up", "UpRight", "Right", "DownRight", "Down", "DownLeft", "Left", "UpLeft"};
const char *const kStyles[] = {"Normal", "Real", "Extrude", "Graduated"};
// Depths 0 to 10 make eleven entries, each at the position equal to its depth. Refresh shows a
// greater depth as a blank box.
constexpr int kMaxDepth = 10;

// Four lines showing an alignment.
QIcon alignmentIcon(TAlignment alignment)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    const int lengths[] = {14, 9, 14, 9};
    for (int i = 0; i < 4; ++i) {
        const int len = lengths[i];
        // The long lines run from 1 to 14 in every alignment; only the short ones move. With
        // length 9 they start at 1 for left, 15 - 9 = 6 for right and (16 - 9) / 2 = 3 for centre.
        const int x = alignment == taLeftJustify ? 1 : alignment == taRightJustify ? 15 - len : (16 - len) / 2;
        p.drawLine(x, 2 + i * 4, x + len - 1, 2 + i * 4);
    }
    return QIcon(pixmap);
}

// A letter over a bar of the colour.
QIcon colourIcon(const QString &letter, TColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, letter);
    p.fillRect(QRect(1, 12, 14, 4), toQColor(colour));
    p.setPen(Qt::darkGray);
    // An outline drawn with a one-pixel pen covers one pixel more than its rectangle each way, so
    // 13 by 3 frames the 14 by 4 bar exactly.
    p.drawRect(QRect(1, 12, 13, 3));
    return QIcon(pixmap);
}

QAction *styleAction(QToolBar *bar, const QString &name, const QString &letter, void (QFont::*set)(bool))
{
    QAction *a = bar->addAction(letter);
    a->setObjectName(name);
    a->setToolTip(name);
    a->setCheckable(true);
    QFont f = a->font();
    (f.*set)(true);
    a->setFont(f);
    return a;
}

} // namespace

// Gives no value when the dialog is cancelled, which PickColour takes as leave everything alone.
std::optional<TColor> TFontToolBar::ChooseColour(TColor current, const QString &title)
{
    QColorDialog dialog(toQColor(current), this);
    dialog.setWindowTitle(title);
    if (!DialogAccepted(dialog) || !dialog.currentColor().isValid())
        return std::nullopt;
    return fromQColor(dialog.currentColor());
}

// The handlers hang on activated, textActivated and triggered, which Qt emits for the user's
// actions and not for setCurrentIndex or setChecked. Refresh can thus fill the controls without
// applying them to the sample again.
TFontToolBar::TFontToolBar(QWidget *parent) : QWidget(parent)
{
    fBar = new QToolBar(this);
    fBar->setObjectName(QStringLiteral("ToolBar"));
    fBar->setIconSize(QSize(16, 16));

    fFontName = new QComboBox(this);
    fFontName->setObjectName(QStringLiteral("FontName"));
    fFontName->setToolTip(QStringLiteral("Font Name"));
    fFontName->setAccessibleName(QStringLiteral("Font Name"));
    fFontName->addItems(TrueTypeFamilies());
    fFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    fFontName->setMinimumContentsLength(16);
    fFontName->setMaxVisibleItems(20);
    fBar->addWidget(fFontName);
    connect(fFontName, &QComboBox::textActivated, this, [this](const QString &name) {
        Apply([&](TBaseDisplay &s) {
            TItemFont f = s.GetFont();
            f.name = name;
            s.SetFont(f);
        });
    });

    fFontSize = new QComboBox(this);
    fFontSize->setObjectName(QStringLiteral("FontSize"));
    fFontSize->setToolTip(QStringLiteral("Font Size"));
    fFontSize->setAccessibleName(QStringLiteral("Font Size"));
    fFontSize->setEditable(true);
    // A typed size goes to the sample but is not added to the list.
    fFontSize->setInsertPolicy(QComboBox::NoInsert);
    fFontSize->setCompleter(nullptr); // a typed "1" stays 1, never completed to 10
    fFontSize->setMinimumContentsLength(3);
    fFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // On the box itself: it holds the focus and hands keys to its line edit
    // directly, past any filter on the line edit.
    fFontSize->installEventFilter(this);
    fBar->addWidget(fFontSize);
    connect(fFontSize, &QComboBox::activated, this, [this]() { TakeFontSize(); });
    // Limits only the sizes listed; TakeFontSize has its own, wider range for typed ones.
    SetSizeRange(8, 72);

    fBar->addSeparator();
    fBold = styleAction(fBar, QStringLiteral("Bold"), QStringLiteral("B"), &QFont::setBold);
    fItalic = styleAction(fBar, QStringLiteral("Italic"), QStringLiteral("I"), &QFont::setItalic);
    fUnderline = styleAction(fBar, QStringLiteral("Underline"), QStringLiteral("U"), &QFont::setUnderline);
    connect(fBold, &QAction::triggered, this, [this](bool on) { SetStyleBit(fsBold, on); });
    connect(fItalic, &QAction::triggered, this, [this](bool on) { SetStyleBit(fsItalic, on); });
    connect(fUnderline, &QAction::triggered, this, [this](bool on) { SetStyleBit(fsUnderline, on); });

    fBar->addSeparator();
    // An action group is exclusive by default, so checking one alignment unchecks the others;
    // Refresh relies on this.
    fAlignGroup = new QActionGroup(this);
    auto addAlign = [this](const QString &name, TAlignment alignment) {
        QAction *a = fBar->addAction(alignmentIcon(alignment), name);
        a->setObjectName(name);
        a->setCheckable(true);
        fAlignGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, alignment]() {
            Apply([alignment](TBaseDisplay &s) { s.SetAlignment(alignment); });
        });
        return a;
    };
    fAlignLeft = addAlign(QStringLiteral("Align Left"), taLeftJustify);
    fAlignCenter = addAlign(QStringLiteral("Center"), taCenter);
    fAlignRight = addAlign(QStringLiteral("Align Right"), taRightJustify);

    fBar->addSeparator();
    auto addColour = [this](const QString &name, TColourKind kind) {
        QAction *a = fBar->addAction(name);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, kind]() { PickColour(kind); });
        return a;
    };
    fFontColour = addColour(QStringLiteral("Font Color"), ckFont);
    fShadowColour = addColour(QStringLiteral("Shadow Color"), ckShadow);
    fHighlightColour = addColour(QStringLiteral("Highlight Color"), ckHighlight);
    // Needs all three colour actions to exist, as it sets an icon on each.
    UpdateColourIcons();

    // The effect lists, highlight then shadow, on a row of their own.
    static const char *const kEffectNames[ebCount] = {"Highlight Direction", "Highlight Style", "Highlight Depth",
                                                      "Shadow Direction",    "Shadow Style",    "Shadow Depth"};
    auto *effects = new QHBoxLayout;
    effects->setContentsMargins(4, 0, 4, 0);
    // The position i is also the TEffectBox value: it selects the name, the kind of entries, the
    // slot in fEffects and the setter that ApplyEffect calls.
    for (int i = 0; i < ebCount; ++i) {
        if (i == ebHighlightDirection || i == ebShadowDirection) {
            if (i == ebShadowDirection)
                effects->addSpacing(12);
            effects->addWidget(new QLabel(i == ebHighlightDirection ? QStringLiteral("Highlight:")
                                                                    : QStringLiteral("Shadow:"),
                                          this));
        }
        auto *box = new QComboBox(this);
        const QString name = QLatin1String(kEffectNames[i]);
        // The object name is the label without its space, for example HighlightDirection.
        box->setObjectName(QString(name).remove(' '));
        box->setToolTip(name);
        box->setAccessibleName(name);
        if (i == ebHighlightDirection || i == ebShadowDirection)
            for (const char *d : kDirections)
                box->addItem(QLatin1String(d));
        else if (i == ebHighlightStyle || i == ebShadowStyle)
            for (const char *st : kStyles)
                box->addItem(QLatin1String(st));
        else
            for (int d = 0; d <= kMaxDepth; ++d)
                box->addItem(QString::number(d));
        fEffects[i] = box;
        effects->addWidget(box);
        connect(box, &QComboBox::activated, this, [this, i](int index) { ApplyEffect(TEffectBox(i), index); });
    }
    effects->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(fBar);
    layout->addLayout(effects);
    // Stays disabled until SetSample supplies an element.
    setEnabled(false);
}

// Replaces the listed sizes without touching the sample or the text on show, even if that text
// lies outside the new range.
void TFontToolBar::SetSizeRange(int minSize, int maxSize)
{
    const QString shown = fFontSize->currentText();
    // Signals are held back while the list is rebuilt, and the former state is put back at the end
    // in case the caller had already blocked them.
    const bool blocked = fFontSize->blockSignals(true);
    fFontSize->clear();
    for (int size = minSize; size <= maxSize; ++size)
        fFontSize->addItem(QString::number(size));
    // Adding to an empty box selects its first entry, so the selection is removed before the kept
    // text returns.
    fFontSize->setCurrentIndex(-1);
    fFontSize->setEditText(shown);
    fFontSize->blockSignals(blocked);
}

// The pointer is kept and used by every later action, so the element must outlive its time as the
// sample. With null the bar is disabled and Refresh returns early, leaving the last values on
// show.
void TFontToolBar::SetSample(TBaseDisplay *sample)
{
    fSample = sample;
    setEnabled(sample != nullptr);
    Refresh();
}

QAction *TFontToolBar::AlignAction(TAlignment alignment) const
{
    // Any alignment other than left or right falls to the centre button, so the result is never
    // null once the bar is built.
    return alignment == taLeftJustify ? fAlignLeft : alignment == taRightJustify ? fAlignRight : fAlignCenter;
}

QAction *TFontToolBar::ColourAction(TColourKind kind) const
{
    return kind == ckFont ? fFontColour : kind == ckShadow ? fShadowColour : fHighlightColour;
}

void TFontToolBar::Refresh()
{
    if (!fSample)
        return;
    // Raised while the controls are filled, so that neither Apply nor a loss of focus in the size
    // box acts on half-updated values.
    fRefreshing = true;
    const TItemFont font = fSample->GetFont();
    // MatchFixedString ignores case, so a layout naming "arial" finds "Arial" and no second entry
    // is added.
    int index = fFontName->findText(font.name, Qt::MatchFixedString);
    if (index < 0) {
        // A font the layout names but this computer lacks stays selectable.
        fFontName->addItem(font.name);
        index = fFontName->count() - 1;
    }
    fFontName->setCurrentIndex(index);
    const int sizeIndex = fFontSize->findText(QString::number(font.size));
    // A size missing from the list gives -1, which clears the edit text; the text must therefore
    // be set after the index.
    fFontSize->setCurrentIndex(sizeIndex);
    fFontSize->setEditText(QString::number(font.size));
    fBold->setChecked(font.style & fsBold);
    fItalic->setChecked(font.style & fsItalic);
    fUnderline->setChecked(font.style & fsUnderline);
    AlignAction(fSample->GetAlignment())->setChecked(true);
    // The order must be that of TEffectBox, since each value goes to the box at the same position.
    const int values[ebCount] = {fSample->GetDirectionHighlight(), fSample->GetStyleHighlight(),
                                 fSample->GetDepthHighlight(),     fSample->GetDirectionShadow(),
                                 fSample->GetStyleShadow(),        fSample->GetDepthShadow()};
    for (int i = 0; i < ebCount; ++i)
        fEffects[i]->setCurrentIndex(values[i] < fEffects[i]->count() ? values[i] : -1);
    UpdateColourIcons();
    fRefreshing = false;
}

// True means the sample now has the size in the box, whether newly set or already in force. False
// means there is no sample, the text was refused, or a call is still busy with its message.
bool TFontToolBar::TakeFontSize()
{
    if (!fSample || fTakingSize)
        return false;
    const QString text = fFontSize->currentText().trimmed();
    const int current = fSample->GetFont().size;
    // Leaving the box without editing ends here, so no changed signal is sent for it.
    if (text == QString::number(current))
        return true;
    bool ok = false;
    const int size = text.toInt(&ok);
    // The limits named in the message are themselves excluded: 2 and 999 pass, 1 and 1000 do not.
    // Text that is no whole number fails through ok.
    if (!ok || size < 2 || size > 999) {
        // The message takes the focus, and the resulting FocusOut calls this method again through
        // eventFilter; the flag turns that call away.
        fTakingSize = true;
        // The box shows the size in force before the message takes the focus away.
        fFontSize->setEditText(QString::number(current));
        showMessage(QStringLiteral("The number must be between 1 and 1000"), TMsgKind::mkError);
        // Focus returns with the text selected, so the next typing replaces it.
        fFontSize->setFocus();
        fFontSize->lineEdit()->selectAll();
        fTakingSize = false;
        return false;
    }
    Apply([size](TBaseDisplay &s) {
        TItemFont f = s.GetFont();
        f.size = size;
        s.SetFont(f);
    });
    return true;
}

bool TFontToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fFontSize) {
        // Leaving the box commits the typed size, so it is not lost when the user goes straight to
        // another control.
        if (event->type() == QEvent::FocusOut && !fRefreshing) {
            // Its own list opening is no leaving.
            if (static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
                TakeFontSize();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Taken here, so the dialog's default button does not close it.
                if (TakeFontSize())
                    emit sizeEntered();
                // The key is consumed even when the size was refused, which keeps the dialog open
                // for another try.
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFontToolBar::Apply(const std::function<void(TBaseDisplay &)> &change)
{
    if (!fSample || fRefreshing)
        return;
    // The order matters: listeners to changed find both the sample and the controls up to date.
    // Refresh reads the values back, so a setter that adjusts its input has the adjusted value
    // shown.
    change(*fSample);
    Refresh();
    emit changed();
}

void TFontToolBar::SetStyleBit(int bit, bool on)
{
    Apply([bit, on](TBaseDisplay &s) {
        TItemFont f = s.GetFont();
        // Styles are bits of one number, so only the given bit changes: switching bold off leaves
        // italic and underline as they were.
        f.style = on ? (f.style | bit) : (f.style & ~bit);
        s.SetFont(f);
    });
}

void TFontToolBar::PickColour(TColourKind kind)
{
    if (!fSample)
        return;
    const TColor current = kind == ckFont     ? fSample->GetFont().colour
                           : kind == ckShadow ? fSample->GetColourShadow()
                                              : fSample->GetColourHighlight();
    // The action's text doubles as the dialog's title, for example "Shadow Color".
    const std::optional<TColor> chosen = ChooseColour(current, ColourAction(kind)->text());
    if (!chosen)
        return;
    const TColor c = *chosen;
    Apply([kind, c](TBaseDisplay &s) {
        if (kind == ckFont) {
            TItemFont f = s.GetFont();
            f.colour = c;
            s.SetFont(f);
        } else if (kind == ckShadow) {
            s.SetColourShadow(c);
        } else {
            s.SetColourHighlight(c);
        }
    });
    // Follows the changed signal that Apply emits, and is sent even if the colour picked equals
    // the old one; a cancelled dialog sends neither.
    emit colourChosen(kind);
}

void TFontToolBar::ApplyEffect(TEffectBox which, int index)
{
    // A box with nothing selected has index -1, which is no enum value or depth to pass on.
    if (index < 0)
        return;
    Apply([which, index](TBaseDisplay &s) {
        switch (which) {
        case ebHighlightDirection: s.SetDirectionHighlight(TEffectDirection(index)); break;
        case ebHighlightStyle: s.SetStyleHighlight(TEffectOption(index)); break;
        case ebHighlightDepth: s.SetDepthHighlight(TEffectDepth(index)); break;
        case ebShadowDirection: s.SetDirectionShadow(TEffectDirection(index)); break;
        case ebShadowStyle: s.SetStyleShadow(TEffectOption(index)); break;
        case ebShadowDepth: s.SetDepthShadow(TEffectDepth(index)); break;
        // ebCount is the number of boxes, not a box; the case only completes the switch.
        case ebCount: break;
        }
    });
}

void TFontToolBar::UpdateColourIcons()
{
    // Before the first sample the icons show a white face with black shadow and highlight.
    const TColor font = fSample ? fSample->GetFont().colour : 0x00FFFFFF;
    const TColor shadow = fSample ? fSample->GetColourShadow() : 0;
    const TColor highlight = fSample ? fSample->GetColourHighlight() : 0;
    fFontColour->setIcon(colourIcon(QStringLiteral("A"), font));
    fShadowColour->setIcon(colourIcon(QStringLiteral("S"), shadow));
    fHighlightColour->setIcon(colourIcon(QStringLiteral("H"), highlight));
}

} // namespace zp
