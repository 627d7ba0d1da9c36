// The editing frame shared by the element editors: the font tool bar bound to
// a sample element, the sample panel, the picture of the design under an
// element, the edit entries of the popups, and the help window.
#include "editor/elementeditors.h"
#include "editor/help.h"
#include "editor/widgets/fonttoolbar.h"
#include "editor/widgets/samplepanel.h"
#include "editortestutil.h"
#include "usertyping.h"
#include "render/textpaint.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextBrowser>
#include <QToolBar>

namespace zp::test {
namespace {

// Joins a font tool bar to a sample panel without a main window. The panel is handed the element,
// and the bar works on the same element through a plain pointer, so the tests can change it from
// either side and look at the other.
class EditingFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sample = samplePanel.SetSample(TElementClasses::Instance().Create(QStringLiteral("TTempDisplay")));
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // sample without checking it.
        ASSERT_NE(sample, nullptr);
        TItemFont font;
        font.name = QStringLiteral("Arial");
        font.size = 20;
        sample->SetFont(font);
        // The bar gets the sample after its font is set, so the size box starts at 20, which the
        // size range test relies on.
        toolbar.SetSample(sample);
    }
    // Types text into the size box and leaves it with Tab or takes it with Enter.
    void EnterSize(const QString &text, bool byLeaving)
    {
        // Leaving the box with Tab needs keyboard focus, and that needs a window on screen. The
        // bar is shown at the first entry and stays shown for the later ones.
        if (!toolbar.isVisible()) {
            toolbar.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&toolbar));
        }
        TypeInto(toolbar.FontSizeBox(), text, byLeaving ? Qt::Key_Tab : Qt::Key_Return);
    }

    // Members are destroyed last to first, so the tool bar goes before the panel that was handed
    // its sample.
    TScriptedUserInterface ui;
    TSamplePanel samplePanel;
    TFontToolBar toolbar;
    TBaseDisplay *sample = nullptr;
};

TEST_F(EditingFrameTest, FontSizeOutsideTwoTo999IsRefusedAndTheBoxRestored)
{
    // The cases sit on both sides of each limit, with a mixed and an empty entry that are not
    // numbers at all.
    struct Case {
        const char *typed;
        bool accepted;
    } cases[] = {{"1", false}, {"1000", false}, {"2", true}, {"999", true}, {"12a", false}, {"", false}};
    for (bool byLeaving : {false, true}) {
        for (const Case &c : cases) {
            // This sets the sample directly, past the bar, so Refresh is needed for the box to
            // show 20 again before the next entry.
            TItemFont font = sample->GetFont();
            font.size = 20;
            sample->SetFont(font);
            toolbar.Refresh();
            ui.messages.clear();
            int changes = 0;
            // The slot refers to a counter that lives for one round only, so it is disconnected
            // before the round ends. Connecting after Refresh keeps the reset out of the count.
            const auto connection = QObject::connect(&toolbar, &TFontToolBar::changed, [&]() { ++changes; });
            EnterSize(QLatin1String(c.typed), byLeaving);
            QObject::disconnect(connection);
            // Typing 999 must give 999 and one change. Typing 12a must leave 20 in both the sample
            // and the box, with no change and one error.
            const int expected = c.accepted ? QString(QLatin1String(c.typed)).toInt() : 20;
            EXPECT_EQ(sample->GetFont().size, expected) << c.typed << " leaving=" << byLeaving;
            EXPECT_EQ(toolbar.FontSizeBox()->currentText(), QString::number(expected)) << c.typed;
            EXPECT_EQ(changes, c.accepted ? 1 : 0) << c.typed;
            if (c.accepted) {
                EXPECT_TRUE(ui.messages.isEmpty()) << c.typed;
            } else {
                ASSERT_EQ(ui.messages.size(), 1) << c.typed << " leaving=" << byLeaving;
                // The limits named in the message are themselves refused: 2 and 999 are the
                // outermost sizes accepted.
                EXPECT_EQ(ui.messages[0].text, QStringLiteral("The number must be between 1 and 1000"));
                EXPECT_EQ(ui.messages[0].kind, TMsgKind::mkError);
            }
        }
    }
}

TEST_F(EditingFrameTest, SizeRangeIsAParameter)
{
    QComboBox *box = toolbar.FontSizeBox();
    EXPECT_EQ(box->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(box->itemText(box->count() - 1), QStringLiteral("72"));
    toolbar.SetSizeRange(8, 100);
    // One entry for each size from 8 to 100, both included: 100 - 8 + 1 = 93.
    EXPECT_EQ(box->count(), 93);
    EXPECT_EQ(box->itemText(box->count() - 1), QStringLiteral("100"));
    EXPECT_EQ(box->currentText(), QStringLiteral("20")); // the shown size survives
    // Choosing from the list takes the size at once.
    box->setCurrentIndex(box->findText(QStringLiteral("48")));
    // Qt sends activated only when the user chooses an entry, not when the index is set from code,
    // so the test sends it itself.
    emit box->activated(box->currentIndex());
    EXPECT_EQ(sample->GetFont().size, 48);
}

TEST_F(EditingFrameTest, ToolBarChangesReachTheSampleAndTheBarFollowsIt)
{
    // Runs on through the whole test and is compared with the full sum at the end.
    int changes = 0;
    QObject::connect(&toolbar, &TFontToolBar::changed, [&]() { ++changes; });

    toolbar.BoldAction()->trigger();
    toolbar.UnderlineAction()->trigger();
    EXPECT_EQ(sample->GetFont().style, fsBold | fsUnderline);
    toolbar.BoldAction()->trigger();
    EXPECT_EQ(sample->GetFont().style, int(fsUnderline));

    toolbar.AlignAction(taRightJustify)->trigger();
    EXPECT_EQ(sample->GetAlignment(), taRightJustify);
    // Choosing one alignment must release the other two.
    EXPECT_FALSE(toolbar.AlignAction(taCenter)->isChecked());
    EXPECT_FALSE(toolbar.AlignAction(taLeftJustify)->isChecked());

    // For each box, the index in the list is also the number the sample must report, so one value
    // serves as both input and expected result.
    struct Effect {
        TFontToolBar::TEffectBox box;
        int index;
        std::function<int()> read;
    } effects[] = {
        {TFontToolBar::ebHighlightDirection, 8, [&] { return int(sample->GetDirectionHighlight()); }},
        {TFontToolBar::ebHighlightStyle, 3, [&] { return int(sample->GetStyleHighlight()); }},
        {TFontToolBar::ebHighlightDepth, 10, [&] { return int(sample->GetDepthHighlight()); }},
        {TFontToolBar::ebShadowDirection, 4, [&] { return int(sample->GetDirectionShadow()); }},
        {TFontToolBar::ebShadowStyle, 1, [&] { return int(sample->GetStyleShadow()); }},
        {TFontToolBar::ebShadowDepth, 5, [&] { return int(sample->GetDepthShadow()); }},
    };
    for (const Effect &e : effects) {
        QComboBox *box = toolbar.EffectBox(e.box);
        box->setCurrentIndex(e.index);
        emit box->activated(e.index);
        EXPECT_EQ(e.read(), e.index) << box->toolTip().toStdString();
    }
    // Ties two of the indexes to their labels: 8 is UpLeft among the directions and 1 is Real
    // among the styles. A reordered list would fail here.
    EXPECT_EQ(toolbar.EffectBox(TFontToolBar::ebHighlightDirection)->currentText(), QStringLiteral("UpLeft"));
    EXPECT_EQ(toolbar.EffectBox(TFontToolBar::ebShadowStyle)->currentText(), QStringLiteral("Real"));

    // Colours start at the current one; a cancelled picker changes nothing.
    QList<TColor> offered;
    // A TColor keeps red in its lowest byte, then green, then blue, so 0x000000FF is red. An empty
    // answer stands for cancelling the picker.
    std::optional<TColor> answer = TColor(0x000000FF);
    TDialogScript dialogs;
    // Runs for each colour dialog the bar opens. It notes the colour the dialog started with, sets
    // the answer if there is one, and returns whether to accept.
    dialogs.On<QColorDialog>([&](QColorDialog &d) {
        offered << TColor(d.currentColor().red() | d.currentColor().green() << 8 | d.currentColor().blue() << 16);
        if (answer)
            d.setCurrentColor(QColor(int(*answer & 0xFF), int((*answer >> 8) & 0xFF), int((*answer >> 16) & 0xFF)));
        return answer.has_value();
    });
    toolbar.ColourAction(TFontToolBar::ckFont)->trigger();
    EXPECT_EQ(sample->GetFont().colour, TColor(0x000000FF));
    answer = TColor(0x00123456);
    toolbar.ColourAction(TFontToolBar::ckShadow)->trigger();
    EXPECT_EQ(sample->GetColourShadow(), TColor(0x00123456));
    answer.reset();
    toolbar.ColourAction(TFontToolBar::ckHighlight)->trigger();
    EXPECT_EQ(sample->GetColourHighlight(), TColor(0));
    // One entry per picker in the order they were opened: white for the font, whose colour SetUp
    // leaves at its default, then 0 for the shadow and for the highlight. The cancelled picker is
    // listed too, since it was opened.
    EXPECT_EQ(offered, (QList<TColor>{0x00FFFFFF, 0, 0}));

    toolbar.FontNameBox()->addItem(QStringLiteral("Zephra Test Face"));
    // As with activated, this signal comes only from a user's choice, so it is sent by hand after
    // the name is added to the list.
    emit toolbar.FontNameBox()->textActivated(QStringLiteral("Zephra Test Face"));
    EXPECT_EQ(sample->GetFont().name, QStringLiteral("Zephra Test Face"));
    // Three style clicks, one alignment, six effects, two accepted colours and one font name make
    // 13. The cancelled picker must add nothing.
    EXPECT_EQ(changes, 3 + 1 + 6 + 2 + 1);
}

TEST_F(EditingFrameTest, BarShowsTheSampleItIsGiven)
{
    // This element belongs to the test and not to the panel, so the bar must let go of it before
    // the test ends.
    auto other = TElementClasses::Instance().Create(QStringLiteral("TTempDisplay"));
    TItemFont font;
    font.name = QStringLiteral("A Face This Computer Lacks");
    font.size = 33;
    font.style = fsItalic;
    other->SetFont(font);
    other->SetAlignment(taLeftJustify);
    other->SetDirectionShadow(edDown);
    other->SetDepthShadow(7);
    other->SetStyleHighlight(eoExtrude);
    toolbar.SetSample(other.get());
    EXPECT_EQ(toolbar.FontNameBox()->currentText(), font.name); // kept, though not installed
    EXPECT_EQ(toolbar.FontSizeBox()->currentText(), QStringLiteral("33"));
    EXPECT_TRUE(toolbar.ItalicAction()->isChecked());
    EXPECT_FALSE(toolbar.BoldAction()->isChecked());
    EXPECT_TRUE(toolbar.AlignAction(taLeftJustify)->isChecked());
    EXPECT_EQ(toolbar.EffectBox(TFontToolBar::ebShadowDirection)->currentText(), QStringLiteral("Down"));
    EXPECT_EQ(toolbar.EffectBox(TFontToolBar::ebShadowDepth)->currentText(), QStringLiteral("7"));
    EXPECT_EQ(toolbar.EffectBox(TFontToolBar::ebHighlightStyle)->currentText(), QStringLiteral("Extrude"));
    // Gives the bar back the fixture's sample before the other element is destroyed at the end of
    // this body.
    toolbar.SetSample(sample);
}

TEST_F(EditingFrameTest, FontListHoldsTrueTypeFamiliesSortedOnce)
{
    QStringList names;
    for (int i = 0; i < toolbar.FontNameBox()->count(); ++i)
        names << toolbar.FontNameBox()->itemText(i);
    names.removeAll(QStringLiteral("Arial")); // the sample's font, added when not installed
    ASSERT_FALSE(names.isEmpty()) << "no TrueType font installed";
    // Each name must be strictly less than the next, so a repeated name fails as well as a
    // misplaced one, and names that differ only in case count as repeated.
    for (int i = 1; i < names.size(); ++i)
        EXPECT_LT(names[i - 1].compare(names[i], Qt::CaseInsensitive), 0) << names[i].toStdString();
}

TEST_F(EditingFrameTest, SamplePanelHoldsTheSampleAtFourFourOverTheBackground)
{
    samplePanel.SetSampleSize(120, 40);
    // A margin of 4 on each side makes 120 x 40 into 128 x 48. The sample's own bounds leave the
    // margin out and start at (0, 0).
    EXPECT_EQ(samplePanel.Panel()->size(), QSize(128, 48));
    EXPECT_EQ(sample->BoundsRect(), QRect(0, 0, 120, 40));
    QImage background(60, 20, QImage::Format_RGB32); // stretched to the sample
    background.fill(QColor(0, 0, 200));
    samplePanel.SetBackground(background);
    // Without text, nothing but the background can colour the corners checked below.
    sample->SetCaption(QString());
    const QImage empty = samplePanel.RenderSample();
    ASSERT_EQ(empty.size(), QSize(120, 40));
    // The last pixel lies far outside the picture's own 60 x 20, so it is blue only if the picture
    // was stretched over the whole sample.
    EXPECT_EQ(QColor(empty.pixel(119, 39)), QColor(0, 0, 200));
    EXPECT_EQ(QColor(empty.pixel(0, 0)), QColor(0, 0, 200));

    // Text drawn by the sample shows over it.
    TItemFont font = sample->GetFont();
    font.colour = 0x0000FF00; // green
    font.size = 24;
    sample->SetFont(font);
    sample->SetCaption(QStringLiteral("88"));
    const QImage shown = samplePanel.RenderSample();
    // Only pure green pixels count, so text edges blended with the blue are left out. The bound is
    // kept low because the exact number depends on the font.
    int green = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            green += QColor(shown.pixel(x, y)) == QColor(0, 255, 0);
    EXPECT_GT(green, 20);
}

// ---- On the real main window ----

class EditingFrameWindowTest : public EditorFixture {};

TEST_F(EditingFrameWindowTest, GrabbedBackgroundIsTheDesignUnderTheElementWithoutIt)
{
    OpenForEditing(WriteLayout(QStringLiteral("a.zyn")));
    // Blue is the third byte, so 0x80 there gives the QColor(0, 0, 128) counted below.
    Panel().SetColor(0x00800000); // dark blue design
    TBaseDisplay *under = Element(1); // floor position at (200, 150) 200 x 100
    // Appended last, it lies in front of the floor position. The two overlap from (200, 150) to
    // (279, 199), and the rest of the new element has only the design behind it.
    TBaseDisplay *over = Panel().AppendChild(TElementClasses::Instance().Create(QStringLiteral("TTempDisplay")));
    over->SetBounds(180, 140, 100, 60);
    TItemFont red;
    red.colour = 0x000000FF;
    red.size = 40;
    under->SetFont(red);
    // Both elements show the same text at the same size and differ only in colour, so the pixel
    // counts tell which of them was drawn.
    under->SetCaption(QStringLiteral("8888"));
    TItemFont green = red;
    green.colour = 0x0000FF00;
    over->SetFont(green);
    over->SetCaption(QStringLiteral("8888"));

    const QImage grabbed = GrabElementBackground(Panel(), over);
    ASSERT_EQ(grabbed.size(), QSize(100, 60));
    int reds = 0, greens = 0, blues = 0;
    for (int y = 0; y < grabbed.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x) {
            const QColor c(grabbed.pixel(x, y));
            reds += c == QColor(255, 0, 0);
            greens += c == QColor(0, 255, 0);
            blues += c == QColor(0, 0, 128);
        }
    EXPECT_GT(reds, 0) << "the element beneath shows";
    EXPECT_EQ(greens, 0) << "the element itself does not";
    EXPECT_GT(blues, 0) << "the design's colour shows";
    EXPECT_EQ(QColor(grabbed.pixel(0, 0)), QColor(0, 0, 128)); // (180, 140) lies outside the element beneath
    // The element is missing from the picture but must still be visible on the design afterwards.
    EXPECT_TRUE(over->Visible());

    // A part of the element, in the element's coordinates.
    const QImage part = GrabElementBackground(Panel(), over, QRect(20, 10, 30, 20));
    // The part starts at (20, 10) in the element, which is (200, 150) on the design. It must match
    // the same rectangle cut from the full picture.
    EXPECT_EQ(part, grabbed.copy(20, 10, 30, 20));
}

TEST_F(EditingFrameWindowTest, AnElementWithoutAnEditorIsLeftAlone)
{
    const QString path = WriteLayout(QStringLiteral("a.zyn"));
    OpenForEditing(path);
    // Saving first gives known bytes on disk and a design without unsaved changes, which the
    // checks at the end compare against.
    ASSERT_TRUE(form->Document().FileSave());
    const QByteArray saved = ReadBytes(path);
    TBaseDisplay *floor = Element(1);
    // The test depends on there being no editor for this class name, so it stops here if one is
    // ever registered.
    ASSERT_EQ(FindElementEditor(QStringLiteral("TBaseDisplay"), TEditCommand::ecEdit), nullptr);
    int opened = 0;
    // Counts every dialog that opens and turns it down, so an unexpected one shows up in the
    // count.
    dialogs.On<QDialog>([&](QDialog &) {
        ++opened;
        return false;
    });
    // The middle of the floor position, which covers 200 x 100 from (200, 150).
    Click(QPoint(300, 200));
    ASSERT_EQ(form->CurrentControl(), floor);
    EXPECT_FALSE(EditElement(form->Document(), form.get(), nullptr, TEditCommand::ecEdit, QImage()));
    form->EditCurrentControlWith(TEditCommand::ecActiveDestinations); // not a destination display
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(form->CurrentControl(), floor);
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_FALSE(form->Document().IsDesignModified());
    EXPECT_EQ(ReadBytes(path), saved);
}

TEST_F(EditingFrameWindowTest, HelpContentsOpensTheHelpPage)
{
    QAction *contents = nullptr;
    // The entry is found by its texts as the user meets them, including the & that marks the
    // access key, so renaming the menu or the entry breaks this search.
    for (QAction *menu : form->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Help"))
            for (QAction *a : menu->menu()->actions())
                if (a->text() == QStringLiteral("&Contents"))
                    contents = a;
    ASSERT_NE(contents, nullptr);
    contents->trigger();
    // The help window is found as a child of the form by its object name.
    auto *help = form->findChild<QTextBrowser *>(QStringLiteral("HelpWindow"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Editing an element"))) << help->toPlainText().left(200).toStdString();
    // The manual built with the program, not the stand-in page inside it.
    EXPECT_TRUE(help->source().toString().endsWith(QStringLiteral("/share/zephra-designer/manual/index.html")))
        << help->source().toString().toStdString();
    EXPECT_TRUE(help->toPlainText().contains(QStringLiteral("Previewing with the simulator")));
    // Asked again, the same window comes forward.
    EXPECT_EQ(ShowHelpContents(form.get()), help);
    help->close();

    // F1 in an editor's own window.
    QDialog editor(form.get());
    // The bar and the dialog are on the stack although they have parents. The bar is destroyed
    // first and then the dialog, each leaving its parent's list of children, so neither is deleted
    // twice.
    QMenuBar bar(&editor);
    QMenu *helpMenu = bar.addMenu(QStringLiteral("&Help"));
    QAction *f1 = AddHelpContentsAction(helpMenu, &editor);
    EXPECT_EQ(f1->text(), QStringLiteral("&Contents"));
    EXPECT_EQ(f1->shortcut(), QKeySequence(Qt::Key_F1));
    // The action is triggered directly, so the dialog need not be shown or have focus; the key
    // itself is covered by the shortcut check above.
    f1->trigger();
    // Searched for under the dialog, because help asked for in an editor must belong to that
    // editor's window and not just to the main one.
    auto *editorHelp = editor.findChild<QTextBrowser *>(QStringLiteral("HelpWindow"));
    ASSERT_NE(editorHelp, nullptr);
    EXPECT_EQ(editorHelp->source(), QUrl(HelpContentsUrl()));
}

} // namespace
} // namespace zp::test
