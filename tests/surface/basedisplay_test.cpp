// The element base: Location text, display states, layers and masking,
// scaling, the element's own item, and painting.
#include "common/scripteduserinterface.h"
#include "storage/dispdataitem.h"
#include "surface/arrowdisplay.h"
#include "surface/floordisplay.h"
#include "surfacetestutil.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zp;
using namespace zp::test;

namespace {

// ---- Location ------------------------------------------------------------------

struct LocationCase {
    const char *what;
    const char *name;   // element name before saving
    int layer;
    // Control flags and hidden layers are both bit words; in the hidden word, bit n stands for
    // layer n.
    std::uint32_t flags;
    std::uint32_t hide;
    TDisplayState state;
    const char *saved;  // the Location value written
    // Differs from name where saving and loading does not give the same name back, as with an
    // empty one.
    const char *loadedName;
};

// Holds no state of its own; each LocationCase in the list below the test runs as a separate test.
class LocationRoundTrip : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationRoundTrip, SavesAndLoadsBack)
{
    const LocationCase &c = GetParam();
    // The element class matters for the empty name: loading then falls back to this class's own
    // name, Direction Display.
    TArrowDisplay e;
    e.SetBounds(0, 0, 100, 50);
    e.SetElementName(QString::fromUtf8(c.name));
    e.SetLayer(c.layer);
    e.SetControlFlags(c.flags);
    e.SetHideLayersWord(c.hide);
    e.SetDisplayState(c.state);

    // Saving and loading both use the current section, so the section is set once and the second
    // element reads exactly what the first one wrote.
    TLargeIniFile ini{QString()};
    ini.SetCurSubKey(QStringLiteral("0"));
    e.SaveConfigData(ini);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Location"), QString()), QString::fromUtf8(c.saved)) << c.what;

    // A fresh element, so a value that was not saved cannot pass by being left over.
    TArrowDisplay back;
    back.LoadConfigData(ini);
    EXPECT_EQ(back.ElementName(), QString::fromUtf8(c.loadedName)) << c.what;
    EXPECT_EQ(back.Layer(), c.layer) << c.what;
    EXPECT_EQ(back.ControlFlags(), c.flags) << c.what;
    EXPECT_EQ(back.HideLayersWord(), c.hide) << c.what;
    // Location has letters for two state bits, V or H for hidden and U or L for locked; the other
    // bits are left out of the comparison.
    EXPECT_EQ(back.DisplayState() & (dsHidden | dsLocked), c.state & (dsHidden | dsLocked)) << c.what;
    EXPECT_EQ(back.BoundsRect(), QRect(0, 0, 100, 50)) << c.what;
}

// Commas separate the fields, so a comma inside a name is written as ^ and turned back on loading.
// Layer, flags and hidden layers follow the name as a group, and are left off when they are 1, 0
// and 0. One differing value brings all three: flags 0x4000 give 1,16384,0. The hidden word 24 is
// 8 + 16, layers 3 and 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocationRoundTrip,
    ::testing::Values(
        LocationCase{"comma in the name", "A, B", 1, 0, 0, 0, "0,0,100,50,0,V,U,A^ B", "A, B"},
        LocationCase{"empty name keeps the class name", "", 3, 0, 0, 0, "0,0,100,50,0,V,U,,3,0,0", "Direction Display"},
        LocationCase{"hidden and locked", "X", 1, 0, 0, dsHidden | dsLocked, "0,0,100,50,0,H,L,X", "X"},
        LocationCase{"layer, flags, hidden layers", "Priority, Time, Landing Messages", 2, 256, 24, dsLocked,
                     "0,0,100,50,0,V,L,Priority^ Time^ Landing Messages,2,256,24",
                     "Priority, Time, Landing Messages"},
        LocationCase{"flags alone add the three fields", "F", 1, 0x4000, 0, 0, "0,0,100,50,0,V,U,F,1,16384,0", "F"}));

TEST(Location, PartialAndDamagedValuesKeepTheRest)
{
    struct Case {
        // A field that is missing, empty or unreadable keeps the element's present value. In the
        // second row abc leaves left at 10, 7 sets the top, the next two keep 80 by 40, and 4 is
        // the car number. State letters may be lower case but must stand alone: Hx and LL set
        // nothing.
        const char *value;
        QRect bounds;
        int car;
        const char *name;
        TDisplayState flags;
    } cases[] = {
        {"5,5", QRect(5, 5, 80, 40), 2, "Kept", 0},
        {"abc,7,,x,4", QRect(10, 7, 80, 40), 4, "Kept", 0},
        {"1,2,3,4,5,h,l,Typed^ Name", QRect(1, 2, 3, 4), 5, "Typed, Name", dsHidden | dsLocked},
        {",,,,,Hx,LL,", QRect(10, 20, 80, 40), 2, "Kept", 0},
    };
    for (const Case &c : cases) {
        TFloorDisplay e;
        // Starting values that differ from those in the texts, so a kept field can be told from
        // one that was read.
        e.SetBounds(10, 20, 80, 40);
        e.SetCarNumber(2);
        e.SetElementName(QStringLiteral("Kept"));
        e.ApplyLocationText(QString::fromLatin1(c.value));
        EXPECT_EQ(e.BoundsRect(), c.bounds) << c.value;
        EXPECT_EQ(e.CarNumber(), c.car) << c.value;
        EXPECT_EQ(e.ElementName(), QString::fromUtf8(c.name)) << c.value;
        EXPECT_EQ(e.DisplayState() & (dsHidden | dsLocked), c.flags) << c.value;
    }
}

TEST(Location, OwnItemKeepsFontAndEffectsWithEmptyCaption)
{
    auto ini = storeFromText(QStringLiteral("[0]\r\ntype=TFloorDisplay\r\n"
                                            "Location=120,40,200,90,0,V,U,Floor Position\r\n"
                                            "Font=Verdana,22,$0000FFFF,1\r\n"
                                            "Effects=0,$00112233,$00445566,2,3,4,5,3,1\r\n"
                                            "Text0=\"Base\"\r\n"));
    ini->SetCurSubKey(QStringLiteral("0"));
    TFloorDisplay e;
    // Old text that loading must replace. The stored word Base marks the element's own item and is
    // not shown as a caption.
    e.SetText(QStringLiteral("old"));
    e.LoadConfigData(*ini);
    EXPECT_EQ(e.Text(), QString());
    EXPECT_EQ(e.GetFont(), (TItemFont{QStringLiteral("Verdana"), 22, 0x0000FFFF, 1}));
    // The effects are stored as alignment, highlight and shadow colour, then highlight before
    // shadow for depth, direction and style. Depths 2 and 3, directions 4 and 5 and styles 3 and 1
    // differ, so swapped fields would be noticed.
    EXPECT_EQ(e.GetAlignment(), taLeftJustify);
    EXPECT_EQ(e.GetColourHighlight(), 0x00112233u);
    EXPECT_EQ(e.GetColourShadow(), 0x00445566u);
    EXPECT_EQ(e.GetDepthHighlight(), 2);
    EXPECT_EQ(e.GetDepthShadow(), 3);
    EXPECT_EQ(e.GetDirectionHighlight(), edDownRight);
    EXPECT_EQ(e.GetDirectionShadow(), edDown);
    EXPECT_EQ(e.GetStyleHighlight(), eoGraduated);
    EXPECT_EQ(e.GetStyleShadow(), eoReal);

    // Written back as the element's item with the word Base.
    TLargeIniFile out{QString()};
    // The section has to be set on the new store as well. Base is written although the element's
    // text is empty.
    out.SetCurSubKey(QStringLiteral("0"));
    e.SaveConfigData(out);
    EXPECT_EQ(out.ReadString(QStringLiteral("Font"), QString()), QStringLiteral("Verdana,22,$0000FFFF,1"));
    EXPECT_EQ(out.ReadString(QStringLiteral("Effects"), QString()), QStringLiteral("0,$00112233,$00445566,2,3,4,5,3,1"));
    EXPECT_EQ(out.ReadString(QStringLiteral("Text0"), QString()), QStringLiteral("Base"));
}

// A layout may carry effect numbers beyond what the editors offer: a shadow
// 12 pixels deep with style 7 is drawn that deep, extruded.
TEST(Location, EffectsBeyondTheEditorsRangeDrawAsGiven)
{
    TScriptedUserInterface ui;
    TMasterPanel panel;
    auto ini = storeFromText(QStringLiteral("[0]\r\ntype=TFloorDisplay\r\n"
                                            "Location=10,10,120,80,0,V,U,Deep\r\n"
                                            "Font=Arial,40,$00FFFFFF,0\r\n"
                                            "Effects=0,$00000000,$000000FF,0,12,0,3,0,7\r\n"
                                            "Text0=\"Base\"\r\n"));
    // The panel creates the element itself from the type line of the section and keeps it as a
    // child.
    panel.LoadConfigData(*ini);
    ASSERT_EQ(panel.ChildCount(), 1);
    TBaseDisplay *e = panel.Child(0);
    EXPECT_EQ(int(e->GetDepthShadow()), 12);
    EXPECT_EQ(int(e->GetStyleShadow()), 7);
    // Leaves layout mode, so no outline is drawn that could disturb the pixel search.
    panel.SetDisplayState(dsLayout | dsNoPlayAVI | dsExclude);
    e->SetText(QStringLiteral("I"));
    const QImage img = panel.RenderImage();

    // On every row of the stem the red runs on 12 pixels past the white face,
    // without a gap.
    int rows = 0;
    for (int y = 0; y < img.height(); ++y) {
        // After the row is scanned these hold the rightmost white and rightmost red pixel, or -1
        // if there was none. Blended edge pixels count as neither.
        int white = -1, red = -1;
        for (int x = 0; x < img.width(); ++x) {
            const QRgb px = img.pixel(x, y);
            if (qRed(px) > 200 && qGreen(px) > 200 && qBlue(px) > 200)
                white = x;
            else if (qRed(px) > 200 && qGreen(px) < 60 && qBlue(px) < 60)
                red = x;
        }
        // Skips rows without the white face, and rows where no red lies to the right of it.
        if (white < 0 || red < white)
            continue;
        ++rows;
        // With the face ending at x = 50, say, the shadow should end at 62; one pixel either way
        // is allowed.
        EXPECT_NEAR(red - white, 12, 1) << "row " << y;
        // White and red both have a high red channel and the black ground does not, so one
        // threshold finds a gap anywhere between the two.
        for (int x = white; x <= red; ++x)
            EXPECT_GT(qRed(img.pixel(x, y)), 150) << "gap at " << x << "," << y;
    }
    // Without this the test would pass when nothing was drawn and every row was skipped.
    EXPECT_GT(rows, 10);
}

// ---- Display state ----------------------------------------------------------------

struct StateCase {
    // dsInclude adds the given bits to the state, dsExclude removes them, and a value with neither
    // replaces the state.
    TDisplayState before; // applied first to a new element
    TDisplayState value;
    TDisplayState expected;
    // Hidden takes effect together with layout mode; in view mode a hidden element is still
    // visible.
    bool visible;
};

TEST(DisplayState, Table)
{
    // Setting dsLayout brings dsNoPlayAVI with it, as the first row shows. To leave layout mode,
    // callers therefore exclude both bits: in the second row only dsInclude remains.
    const StateCase cases[] = {
        {0, dsLayout | dsInclude, dsLayout | dsNoPlayAVI | dsInclude, true},         // layout mode
        {dsLayout | dsInclude, dsLayout | dsNoPlayAVI | dsExclude, dsInclude, true}, // view mode
        {dsLayout | dsHidden, dsHidden | dsExclude, dsLayout | dsNoPlayAVI, true},   // show all
        {0, dsLayout | dsHidden, dsLayout | dsNoPlayAVI | dsHidden, false},          // hide selected
        {dsHidden | dsInclude, dsLayout | dsInclude, dsHidden | dsInclude | dsLayout | dsNoPlayAVI, false},
        {dsLayout | dsHidden, dsLayout | dsNoPlayAVI | dsExclude, dsHidden, true},   // hidden shows in view
        {dsLayout | dsHidden, dsLayout, dsLayout | dsNoPlayAVI, true},              // plain value replaces
        {dsLayout, dsLayout | dsNoPlayAVI, dsLayout | dsNoPlayAVI, true},           // equal: nothing
    };
    for (const StateCase &c : cases) {
        // A new element per row, since the result depends on the state before.
        TFloorDisplay e;
        e.SetDisplayState(c.before);
        e.SetDisplayState(c.value);
        EXPECT_EQ(int(e.DisplayState()), int(c.expected)) << int(c.before) << " then " << int(c.value);
        EXPECT_EQ(e.Visible(), c.visible) << int(c.before) << " then " << int(c.value);
        // The picture inside the element has to follow its state.
        EXPECT_EQ(int(e.QVPicture().DisplayState()), int(c.expected));
    }
}

// ---- Layers ------------------------------------------------------------------------

TEST(Layers, HideLayersTextAndControlFlagsText)
{
    TFloorDisplay e;
    struct {
        const char *in;
        // Bit n stands for layer n, so 2,4-6 is 4 + 16 + 32 + 64 = 116. Numbers outside 1 to 16
        // are dropped, empty parts are skipped, and a reversed range such as 5-3 keeps its first
        // number. The text is rebuilt from the word, so 3,,4 comes back as the range 3-4, with a
        // comma at the end.
        std::uint32_t word;
        const char *out;
    } cases[] = {
        {"2,4-6", (1u << 2) | (1u << 4) | (1u << 5) | (1u << 6), "2,4-6,"},
        {"3,,4", (1u << 3) | (1u << 4), "3-4,"},
        {"16,0,17", 1u << 16, "16,"},
        {"5-3", 1u << 5, "5,"},
        {"1-16", 0x1FFFE, "1-16,"},
        {"", 0, ""},
    };
    for (const auto &c : cases) {
        e.SetHideLayers(QString::fromLatin1(c.in));
        EXPECT_EQ(e.HideLayersWord(), c.word) << c.in;
        EXPECT_EQ(e.HideLayers(), QString::fromLatin1(c.out)) << c.in;
    }
    // 0x100 gives D and 0x200 gives E. Other bits have no letter: 0x4200 shows just E, and 0x3000
    // shows nothing.
    const std::pair<std::uint32_t, const char *> flags[] = {{0x300, "D,E"}, {0x100, "D"}, {0x4200, "E"}, {0x3000, ""}};
    for (const auto &[f, text] : flags) {
        e.SetControlFlags(f);
        EXPECT_EQ(e.ControlFlagsText(), QString::fromLatin1(text));
    }
}

// Two elements: A on layer 1 masking layer 2 while it shows a caption, B on
// layer 2. The panel's broadcast computes the mask.
class LayerMasking : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panel owns the elements; a and b are plain pointers into it, valid as long as the
        // panel lives. The cast is sound because the object appended is a TProbeDisplay.
        a = static_cast<TProbeDisplay *>(panel.AppendChild(std::make_unique<TProbeDisplay>()));
        b = static_cast<TProbeDisplay *>(panel.AppendChild(std::make_unique<TProbeDisplay>()));
        // The two areas do not overlap (rows 10 to 69 and 100 to 159), so what is found in B's
        // area was drawn by B.
        a->SetBounds(10, 10, 200, 60);
        b->SetBounds(10, 100, 200, 60);
        b->SetLayer(2);
        a->SetHideLayers(QStringLiteral("2"));
        a->SetText(QStringLiteral("AAA"));
        b->SetText(QStringLiteral("BBB"));
        // View mode, so that no layout outline makes B's area look used.
        panel.SetDisplayState(dsLayout | dsNoPlayAVI | dsExclude);
    }
    // Setting layers or texts does not update the mask by itself; a test calls this after its
    // changes and before it looks at the result.
    void elementsChanged()
    {
        TLiveDataMessage m(wmElementsChanged);
        panel.Broadcast(m);
    }
    // True when B's area holds only the panel colour.
    bool bAreaBlank()
    {
        // The panel colour is black, so one pixel with any colour ends the search. The mask strips
        // the alpha byte, which is set in an opaque image.
        const QImage img = panel.RenderImage();
        for (int y = b->GetTop(); y < b->GetTop() + b->GetHeight(); ++y)
            for (int x = b->GetLeft(); x < b->GetLeft() + b->GetWidth(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) != 0)
                    return false;
        return true;
    }

    TMasterPanel panel;
    TProbeDisplay *a = nullptr;
    TProbeDisplay *b = nullptr;
};

TEST_F(LayerMasking, MaskedLayerDrawsNothingUntilTheMaskerIsEmpty)
{
    // A already names layer 2 here, but B is drawn until the broadcast has run.
    EXPECT_FALSE(bAreaBlank());
    elementsChanged();
    EXPECT_EQ(panel.LastMaskedLayers(), 1u << 2);
    EXPECT_TRUE(b->ObjectMasked());
    // GetCaption gives what is shown and is empty while masked; Text keeps the content, so it can
    // return without being set again.
    EXPECT_EQ(b->GetCaption(), QString());
    EXPECT_EQ(b->Text(), QStringLiteral("BBB")); // the full caption stays
    EXPECT_TRUE(bAreaBlank());
    EXPECT_FALSE(a->ObjectMasked());

    // An element with nothing to show masks nothing, so emptying A brings B back at the next
    // broadcast.
    a->SetText(QString());
    elementsChanged();
    EXPECT_EQ(panel.LastMaskedLayers(), 0u);
    EXPECT_FALSE(b->ObjectMasked());
    EXPECT_EQ(b->GetCaption(), QStringLiteral("BBB"));
    EXPECT_FALSE(bAreaBlank());
}

TEST_F(LayerMasking, AnElementOnAMaskedLayerDoesNotMaskOthers)
{
    // B (topmost) now masks A's layer, and A masks B's: walking from the top,
    // B masks layer 1 first, so A is masked and its own mask does not count.
    b->SetHideLayers(QStringLiteral("1"));
    elementsChanged();
    // Bit 1 alone: if A's own mask counted as well, bit 2 would be set too.
    EXPECT_EQ(panel.LastMaskedLayers(), 1u << 1);
    EXPECT_TRUE(a->ObjectMasked());
    EXPECT_FALSE(b->ObjectMasked());
}

TEST_F(LayerMasking, LayoutStateStillDrawsMaskedPictureAndOutline)
{
    // The mask is computed first, in view mode, and layout mode is added afterwards, so the
    // outline is drawn for an element that is masked already.
    elementsChanged();
    panel.SetDisplayState(dsLayout | dsInclude);
    const QImage img = panel.RenderImage();
    // The outline's top left corner is drawn (white XOR black).
    EXPECT_EQ(img.pixel(b->GetLeft(), b->GetTop()) & 0xFFFFFF, 0xFFFFFFu);
}

// ---- Scaling ----------------------------------------------------------------------

TEST(Magnifier, OneShotRescaleFromCurrentGeometry)
{
    TFloorDisplay e;
    e.SetBounds(10, 21, 100, 51);
    // Scales position, size and font at once: 21 becomes 42, 51 becomes 102, and the font grows
    // from 15 to 30.
    e.SetMagnifier(200);
    EXPECT_EQ(e.BoundsRect(), QRect(20, 42, 200, 102));
    EXPECT_EQ(e.GetFont().size, 30);
    e.SetMagnifier(100); // only stores 100
    EXPECT_EQ(e.BoundsRect(), QRect(20, 42, 200, 102));
    EXPECT_EQ(e.Magnifier(), 100);
    // Works on the present geometry and not on the first one: half of 20, 42, 200, 102 happens to
    // be the starting rectangle.
    e.SetMagnifier(50);
    EXPECT_EQ(e.BoundsRect(), QRect(10, 21, 100, 51));
    EXPECT_EQ(e.GetFont().size, 15);
}

// ---- Item ----------------------------------------------------------------------------

TEST(DispData, SetAndGetCopyFontEffectsAndText)
{
    TDispDataItem item;
    // Highlight and shadow get different values throughout, so a copy that mixes them up fails the
    // comparison of the effect strings.
    item.SetAlignment(taRightJustify);
    item.SetFont(TItemFont{QStringLiteral("Times New Roman"), 30, 0x0000FF00, 2});
    item.SetDepthHighlight(3);
    item.SetDepthShadow(4);
    item.SetDirectionHighlight(edUpLeft);
    item.SetDirectionShadow(edRight);
    item.SetColourHighlight(0x123456);
    item.SetColourShadow(0x654321);
    item.SetStyleHighlight(eoExtrude);
    item.SetStyleShadow(eoGraduated);
    item.SetText(QStringLiteral("Hello"));

    TFloorDisplay e;
    // A null item must be accepted.
    e.SetDispData(nullptr); // nothing
    e.SetDispData(&item);
    EXPECT_EQ(e.Text(), QStringLiteral("Hello"));
    EXPECT_EQ(e.GetCaption(), QStringLiteral("Hello"));

    TDispDataItem back;
    e.GetDispDataItem(&back);
    // The string forms cover all font and effect fields in one comparison each.
    EXPECT_EQ(back.FontString(), item.FontString());
    EXPECT_EQ(back.EffectsString(), item.EffectsString());
    EXPECT_EQ(back.GetText(), item.GetText());
}

TEST(DispData, PictureReferenceBecomesPictureAndCaption)
{
    QTemporaryDir dir;
    const QString png = writePng(dir.filePath(QStringLiteral("red.png")), 20, 10, Qt::red);
    TFloorDisplay e;
    // A text that starts with ~ names a picture file up to the line break; what follows is the
    // caption.
    e.SetText(QStringLiteral("~") + png + QStringLiteral("\r\nunder"));
    EXPECT_NE(e.QVPicture().QVPictObj(), nullptr);
    EXPECT_EQ(e.GetCaption(), QStringLiteral("under"));

    const QString missing = QStringLiteral("~") + dir.filePath(QStringLiteral("none.png"));
    // If the picture cannot be loaded, the earlier one is dropped and the whole text, with its ~,
    // becomes the caption, so the missing path can be seen on the element.
    e.SetText(missing);
    EXPECT_EQ(e.QVPicture().QVPictObj(), nullptr);
    EXPECT_EQ(e.GetCaption(), missing);
}

// ---- Painting --------------------------------------------------------------------------

TEST(Paint, LayoutOutlineIsXorSoTwoPaintsRestore)
{
    QImage img(60, 40, QImage::Format_RGB32);
    img.fill(QColor(10, 200, 30));
    // A deep copy, since painting changes img in place.
    const QImage original = img.copy();
    TFloorDisplay e;
    e.SetBounds(5, 5, 50, 30);
    e.SetCaption(QStringLiteral(" ")); // something to show that draws nothing: no name inside
    e.SetDisplayState(dsLayout | dsInclude);
    {
        // The inner block ends the painter before pixels are read.
        QPainter p(&img);
        e.Paint(p);
    }
    // XOR with white turns each channel c into 255 - c: (10, 200, 30) becomes (245, 55, 225).
    EXPECT_EQ(img.pixel(5, 5) & 0xFFFFFF, qRgb(255 - 10, 255 - 200, 255 - 30) & 0xFFFFFF);
    EXPECT_EQ(img.pixel(20, 20), original.pixel(20, 20)); // inside untouched
    EXPECT_EQ(img.pixel(4, 4), original.pixel(4, 4));     // outside untouched
    int inverted = 0;
    // The top edge runs over 50 pixels, x from 5 to 54; a solid line would invert all of them.
    for (int x = 5; x < 55; ++x)
        inverted += img.pixel(x, 5) != original.pixel(x, 5);
    EXPECT_GT(inverted, 25); // dashed, not solid
    EXPECT_LT(inverted, 50);
    {
        QPainter p(&img);
        // The second pass inverts the same pixels again, which removes the outline without a saved
        // background. That works only while bounds and dash pattern stay the same.
        e.Paint(p);
    }
    EXPECT_EQ(img, original);
}

TEST(Paint, PictureThenEffectTextOverIt)
{
    QTemporaryDir dir;
    const QString png = writePng(dir.filePath(QStringLiteral("blue.png")), 100, 50, QColor(0, 0, 255));
    TFloorDisplay e;
    e.SetBounds(0, 0, 100, 50);
    // Starts from the element's own font, so the face and style stay as they are.
    TItemFont f = e.GetFont();
    f.size = 30;
    f.colour = 0x0000FFFF; // yellow
    e.SetFont(f);
    e.SetText(QStringLiteral("~") + png + QStringLiteral("\r\nHH"));
    QImage img(100, 50, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    e.Paint(p);
    // Painting has to be finished before the image is read.
    p.end();
    // The corner lies outside the letters, so the picture shows through unchanged.
    EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, 0x0000FFu); // the picture beneath
    // Counts pixels of the pure text colour; blended edges are left out, so the limit below is
    // kept low.
    int yellow = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            yellow += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFF00u;
    EXPECT_GT(yellow, 30); // the face of the text over it
}

} // namespace
