#pragma once
// What changed between two layouts, element by element, in a designer's
// words: elements added, removed, moved or resized, keys changed, moved in
// the stacking order, and [Master] changes. Elements are matched by their
// section and, where sections were renumbered, by kind and content.
#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

namespace zp::cli {

struct TLayoutChange {
    enum TKind { ckMaster, ckAdded, ckRemoved, ckMoved, ckResized, ckKey, ckOrder };
    TKind kind;
    QString oldSection, newSection; // empty where the element is not in that layout
    QString element;                // the element's name, its class in brackets
    QString what;                   // the key as a designer reads it, for ckKey and ckMaster
    QString key;                    // the key as written in the layout
    QString oldValue, newValue;
    QRect oldRect, newRect; // the element's bounds in each layout; empty where it is not in it
};

// Throws EUserError when a text cannot be read as a layout (a line too long).
QList<TLayoutChange> DiffLayouts(const QByteArray &oldBytes, const QByteArray &newBytes);

// One line per change, as zephra-cli diff prints it.
QString DescribeChange(const TLayoutChange &change);

} // namespace zp::cli
