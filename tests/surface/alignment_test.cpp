// Group alignment arithmetic: lined up on the first element, or the group's
// frame centred on the design's own size.
#include "surface/alignment.h"

#include <gtest/gtest.h>

namespace zp {
namespace {

TEST(AlignRects, LinesUpOnTheFirstOrCentresOnTheDesign)
{
    // The first 100 x 100 at (20, 20), the second 200 x 100 at (200, 150).
    const std::vector<QRect> group{QRect(20, 20, 100, 100), QRect(200, 150, 200, 100)};
    struct Case {
        THorzAlign horz;
        TVertAlign vert;
        QSize design;
        QPoint first, second;
    } cases[] = {
        {haNoChange, vaNoChange, {640, 480}, {20, 20}, {200, 150}},
        {haRightSides, vaNoChange, {640, 480}, {20, 20}, {-80, 150}},
        {haLeftSides, vaTops, {640, 480}, {20, 20}, {20, 20}},
        {haCenters, vaBottoms, {640, 480}, {20, 20}, {-30, 20}},
        {haNoChange, vaCenters, {640, 480}, {20, 20}, {200, 20}},
        // The frame (2 outside the elements, 5 larger) centred on the design.
        {haCenterGroup, vaCenterGroup, {640, 480}, {129, 124}, {309, 254}},
        {haCenterGroup, vaCenterGroup, {800, 600}, {209, 184}, {389, 314}},
        {haCenterGroup, vaNoChange, {1080, 1920}, {349, 20}, {529, 150}},
    };
    for (const Case &c : cases) {
        const std::vector<QRect> out = AlignRects(group, c.horz, c.vert, c.design);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].topLeft(), c.first) << c.horz << "/" << c.vert << " on " << c.design.width();
        EXPECT_EQ(out[1].topLeft(), c.second) << c.horz << "/" << c.vert << " on " << c.design.width();
        EXPECT_EQ(out[1].size(), QSize(200, 100));
    }
    EXPECT_TRUE(AlignRects({}, haCenterGroup, vaCenterGroup, QSize(640, 480)).empty());
}

} // namespace
} // namespace zp
