#pragma once
// The font and effect tool bar of the element editors: font name and size,
// bold/italic/underline, alignment, the three colours and the six effect
// lists. It acts on a sample element at once and then shows the sample's
// state again, so the controls never drift from what the preview shows.
#include "render/effecttypes.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QActionGroup;
class QComboBox;
class QToolBar;

namespace zp {

class TBaseDisplay;

class TFontToolBar : public QWidget {
    Q_OBJECT
public:
    enum TEffectBox { ebHighlightDirection, ebHighlightStyle, ebHighlightDepth, ebShadowDirection, ebShadowStyle,
                      ebShadowDepth, ebCount };
    enum TColourKind { ckFont, ckShadow, ckHighlight };

    explicit TFontToolBar(QWidget *parent = nullptr);

    // The sizes the size box lists (free entry stays possible): 8 to 72 by
    // default, 8 to 100 for some editors.
    void SetSizeRange(int minSize, int maxSize);
    // The element the controls act on (not owned); the controls show its state.
    void SetSample(TBaseDisplay *sample);
    TBaseDisplay *Sample() const { return fSample; }
    // Shows the sample's font, size, style, alignment and effects.
    void Refresh();
    // Takes the size box's text as the font size. A value outside 2..999 or
    // not a number is refused with an error, the box shows the current size
    // again and keeps the focus; false then.
    bool TakeFontSize();

    // The bar the buttons sit on; editors add their own commands to it.
    QToolBar *Bar() const { return fBar; }
    QComboBox *FontNameBox() const { return fFontName; }
    QComboBox *FontSizeBox() const { return fFontSize; }
    QComboBox *EffectBox(TEffectBox which) const { return fEffects[which]; }
    QAction *BoldAction() const { return fBold; }
    QAction *ItalicAction() const { return fItalic; }
    QAction *UnderlineAction() const { return fUnderline; }
    // taLeftJustify, taCenter or taRightJustify.
    QAction *AlignAction(TAlignment alignment) const;
    QAction *ColourAction(TColourKind kind) const;

    // The colour dialog, starting at the current colour: none when the user
    // cancelled. It runs as every modal dialog does (ExecDialog).
    std::optional<TColor> ChooseColour(TColor current, const QString &title);

signals:
    // After every change the controls made to the sample.
    void changed();
    // After a colour was chosen (editors with colour schemes switch to custom).
    void colourChosen(TColourKind kind);
    // Enter in the size box, after the size was taken.
    void sizeEntered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Apply(const std::function<void(TBaseDisplay &)> &change);
    void SetStyleBit(int bit, bool on);
    void PickColour(TColourKind kind);
    void ApplyEffect(TEffectBox which, int index);
    void UpdateColourIcons();

    TBaseDisplay *fSample = nullptr;
    QToolBar *fBar = nullptr;
    QComboBox *fFontName = nullptr;
    QComboBox *fFontSize = nullptr;
    QAction *fBold = nullptr;
    QAction *fItalic = nullptr;
    QAction *fUnderline = nullptr;
    QActionGroup *fAlignGroup = nullptr;
    QAction *fAlignLeft = nullptr;
    QAction *fAlignCenter = nullptr;
    QAction *fAlignRight = nullptr;
    QAction *fFontColour = nullptr;
    QAction *fShadowColour = nullptr;
    QAction *fHighlightColour = nullptr;
    QComboBox *fEffects[ebCount] = {};
    bool fRefreshing = false;
    bool fTakingSize = false;
};

} // namespace zp
