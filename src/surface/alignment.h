#pragma once
// Group alignment: the places of a group of elements lined up on the first
// of them, or the group centred on the design, horizontally and vertically.
#include <QRect>
#include <QSize>

#include <vector>

namespace zp {

enum THorzAlign { haNoChange, haLeftSides, haCenters, haRightSides, haCenterGroup };
enum TVertAlign { vaNoChange, vaTops, vaCenters, vaBottoms, vaCenterGroup };

// The new bounds of rects (sizes kept), horizontal choice first. Centring
// moves the selection frame's extent (2 pixels left of and above the group,
// 5 wider and taller than it) to the middle of a design of size design.
std::vector<QRect> AlignRects(std::vector<QRect> rects, THorzAlign horz, TVertAlign vert, QSize design);

} // namespace zp
