#pragma once

#include <QHash>
#include <QJsonObject>
#include <QStringList>

// The user's arrangement of a grid's columns, by column key (the field name,
// or the caption of a column without a field): the order they are shown in,
// the offered columns switched on and off, and the widths set by hand. What
// it does not name stays as the program set it.
struct GridColumnLayout {
    QStringList order;
    QStringList shown;
    QStringList hidden;
    QHash<QString, int> widths;

    bool isEmpty() const { return order.isEmpty() && shown.isEmpty() && hidden.isEmpty() && widths.isEmpty(); }

    QJsonObject toJson() const;
    // Anything that is not a layout of this form reads as an empty layout.
    static GridColumnLayout fromJson(const QJsonObject& object);
};

// Widths a user may set by hand, in pixels.
inline constexpr int kMinHandWidth = 8;
inline constexpr int kMaxHandWidth = 4000;
