/*
 * Computes new positions for a group of rectangles without changing their sizes. Left and top are
 * worked out separately, first horizontally, then vertically, each by one of two methods: centring
 * shifts the whole group by one common offset, while the side and centre choices move the later
 * rectangles onto the first.
 */
#include "surface/alignment.h"

#include <algorithm>
#include <climits>

namespace zp {

std::vector<QRect> AlignRects(std::vector<QRect> rects, THorzAlign horz, TVertAlign vert, QSize design)
{
    // The side choices below read rects.front(), which needs at least one rectangle.
    if (rects.empty())
        return rects;
    if (horz == haCenterGroup) {
        int minLeft = INT_MAX, maxRight = INT_MIN;
        for (const QRect &r : rects) {
            minLeft = std::min(minLeft, r.left());
            // left() + width() is the edge just past the rectangle; QRect::right() would be one
            // pixel less.
            maxRight = std::max(maxRight, r.left() + r.width());
        }
        // For a design 640 wide and a group from 10 to 110, the frame is 105 wide and starts at 8.
        // It belongs at (640 - 105) / 2 = 267, so delta is 259 and the group's left becomes 269.
        const int delta = (design.width() - (maxRight - minLeft + 5)) / 2 - (minLeft - 2);
        for (QRect &r : rects)
            r.moveLeft(r.left() + delta);
    } else if (horz != haNoChange) {
        const QRect ref = rects.front();
        for (std::size_t i = 1; i < rects.size(); ++i) {
            QRect &r = rects[i];
            if (horz == haLeftSides)
                r.moveLeft(ref.left());
            else if (horz == haCenters)
                r.moveLeft(ref.left() + ref.width() / 2 - r.width() / 2);
            else if (horz == haRightSides)
                r.moveLeft(ref.left() + ref.width() - r.width());
        }
    }
    if (vert == vaCenterGroup) {
        int minTop = INT_MAX, maxBottom = INT_MIN;
        for (const QRect &r : rects) {
            minTop = std::min(minTop, r.top());
            maxBottom = std::max(maxBottom, r.top() + r.height());
        }
        const int delta = (design.height() - (maxBottom - minTop + 5)) / 2 - (minTop - 2);
        for (QRect &r : rects)
            r.moveTop(r.top() + delta);
    } else if (vert != vaNoChange) {
        const QRect ref = rects.front();
        for (std::size_t i = 1; i < rects.size(); ++i) {
            QRect &r = rects[i];
            if (vert == vaTops)
                r.moveTop(ref.top());
            else if (vert == vaCenters)
                r.moveTop(ref.top() + ref.height() / 2 - r.height() / 2);
            else if (vert == vaBottoms)
                r.moveTop(ref.top() + ref.height() - r.height());
        }
    }
    return rects;
}

} // namespace zp
