/*
 * Converts a column layout to and from a JSON object holding the arrays order, shown and hidden,
 * plus a widths object keyed by column key. Reading keeps only well-formed entries, so a damaged
 * stored layout shrinks instead of failing.
 */
#include "platform/grid/gridcolumnlayout.h"

#include <QJsonArray>

namespace {

// A value that is not an array gives an empty list, and entries that are not strings are skipped.
QStringList Texts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& each : value.toArray()) {
        if (each.isString())
            texts << each.toString();
    }
    return texts;
}

} // namespace

QJsonObject GridColumnLayout::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("order"), QJsonArray::fromStringList(order));
    object.insert(QStringLiteral("shown"), QJsonArray::fromStringList(shown));
    object.insert(QStringLiteral("hidden"), QJsonArray::fromStringList(hidden));
    QJsonObject sized;
    for (auto it = widths.begin(); it != widths.end(); ++it)
        sized.insert(it.key(), it.value());
    object.insert(QStringLiteral("widths"), sized);
    return object;
}

GridColumnLayout GridColumnLayout::fromJson(const QJsonObject& object)
{
    GridColumnLayout layout;
    layout.order = Texts(object.value(QStringLiteral("order")));
    layout.shown = Texts(object.value(QStringLiteral("shown")));
    layout.hidden = Texts(object.value(QStringLiteral("hidden")));
    const QJsonObject sized = object.value(QStringLiteral("widths")).toObject();
    for (auto it = sized.begin(); it != sized.end(); ++it) {
        // A missing or non-numeric width reads as -1, which is below kMinHandWidth, so it is
        // dropped like any out-of-range width.
        const int width = it.value().toInt(-1);
        if (width >= kMinHandWidth && width <= kMaxHandWidth)
            layout.widths.insert(it.key(), width);
    }
    return layout;
}
