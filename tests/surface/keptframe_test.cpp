// The panel keeps its last frame and draws again only what changed: after
// every kind of change a paint must show exactly what a fresh render shows.
#include "surfacetestutil.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace zp;

namespace {

// Three overlapping labels and an empty element on a plain design.
struct TSmallDesign {
    TMasterPanel panel;
    // Borrowed pointers in order of creation, which is not the drawing order once a change has
    // moved an element. After the "deleted" change the entry for element 1 must not be used.
    std::vector<TBaseDisplay *> e;

    explicit TSmallDesign(bool layout)
    {
        panel.SetBounds(0, 0, 320, 200);
        panel.SetColor(0x00402010);
        // The first two share the area from x 40 to 160 and y 30 to 90, and the third stands
        // apart. A change to either of the first two therefore also touches pixels of its
        // neighbour.
        const QRect places[] = {{10, 10, 150, 80}, {40, 30, 150, 80}, {200, 120, 100, 60}};
        for (int i = 0; i < 3; ++i) {
            TBaseDisplay *d = panel.AppendChild(std::make_unique<TBaseDisplay>());
            d->SetBounds(places[i].x(), places[i].y(), places[i].width(), places[i].height());
            TItemFont f = d->GetFont();
            f.size = 28;
            f.colour = i == 0 ? 0x0000FFFF : 0x00FFFFFF;
            d->SetFont(f);
            d->SetDepthShadow(3);
            d->SetDirectionShadow(edDownRight);
            d->SetText(QStringLiteral("E%1").arg(i));
            e.push_back(d);
        }
        // One with nothing to show: layout state shows its name.
        TBaseDisplay *empty = panel.AppendChild(std::make_unique<TBaseDisplay>());
        empty->SetBounds(230, 10, 80, 40);
        empty->SetElementName(QStringLiteral("Empty"));
        e.push_back(empty);
        panel.SetDisplayState(layout ? dsLayout : TDisplayState(0));
    }
    QImage paint()
    {
        QImage frame(panel.Width(), panel.Height(), QImage::Format_RGB32);
        // Magenta occurs nowhere in the design, so a pixel that the panel leaves unpainted shows
        // up as a difference from the rendered image.
        frame.fill(Qt::magenta);
        QPainter p(&frame);
        panel.Paint(p);
        return frame;
    }
};

struct TChange {
    const char *name;
    std::function<void(TSmallDesign &)> apply;
    bool layoutOnly = false; // shows only in layout state
};

const TChange kChanges[] = {
    {"text", [](TSmallDesign &d) { d.e[1]->SetText(QStringLiteral("New")); }},
    {"moved, old place cleared", [](TSmallDesign &d) { d.e[0]->SetBounds(160, 100, 150, 80); }},
    {"smaller", [](TSmallDesign &d) { d.e[1]->SetBounds(40, 30, 40, 30); }},
    {"font colour", [](TSmallDesign &d) { TItemFont f = d.e[2]->GetFont(); f.colour = 0x000000FF; d.e[2]->SetFont(f); }},
    {"hidden", [](TSmallDesign &d) { d.e[1]->SetVisible(false); }},
    {"deleted", [](TSmallDesign &d) { d.panel.DeleteChild(d.e[1]); }},
    {"brought to front", [](TSmallDesign &d) { d.panel.BringToFront(d.e[0]); }},
    {"sent to back", [](TSmallDesign &d) { d.panel.SendToBack(d.e[1]); }},
    {"background colour", [](TSmallDesign &d) { d.panel.SetColor(0x00008000); }},
    {"added", [](TSmallDesign &d) {
         TBaseDisplay *n = d.panel.AppendChild(std::make_unique<TBaseDisplay>());
         n->SetBounds(20, 120, 120, 60);
         n->SetText(QStringLiteral("Add"));
     }},
    {"name of an empty element", [](TSmallDesign &d) { d.e[3]->SetElementName(QStringLiteral("Renamed")); }, true},
    {"display state", [](TSmallDesign &d) {
         // Flips whichever state the design was built with, so both runs of the loop see a change.
         // The & binds tighter than the ?: around it.
         d.panel.SetDisplayState(d.panel.DisplayState() & dsLayout ? TDisplayState(0) : dsLayout);
     }},
    {"design size", [](TSmallDesign &d) { d.panel.SetBounds(0, 0, 300, 220); }},
};

TEST(KeptFrame, EveryChangeShowsAsAFreshRenderWould)
{
    for (const bool layout : {false, true}) {
        for (const TChange &c : kChanges) {
            if (c.layoutOnly && !layout)
                continue;
            SCOPED_TRACE(std::string(c.name) + (layout ? " (layout state)" : " (view state)"));
            // A new design for each change keeps the changes from adding up and lets each one
            // start from the same picture.
            TSmallDesign d(layout);
            // This paint has to come before the change. It gives the panel a frame to keep;
            // without it the next paint would have no earlier frame to reuse and the test would
            // show nothing about partial redrawing.
            const QImage before = d.paint();
            ASSERT_EQ(before, d.panel.RenderImage());
            c.apply(d);
            const QImage after = d.paint();
            // Guards the test itself: if a change made no visible difference, a panel that wrongly
            // showed its old frame would pass the next comparison.
            EXPECT_NE(after, before) << "the change shows";
            EXPECT_EQ(after, d.panel.RenderImage());
            // And a second paint with nothing changed still agrees.
            EXPECT_EQ(d.paint(), after);
        }
    }
}

} // namespace
