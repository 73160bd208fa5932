/*
 * Gives the mark kinds of grid columns their default meaning words, and turns a screen's constant
 * ColumnRow table into ColumnSpec values.
 */
#include "platform/grid/columnspec.h"

namespace {

bool IsNonZero(const QVariant& value)
{
    return value.isValid() && !value.isNull() && value.toDouble() != 0.0;
}

} // namespace

QString YesNoText(const QVariant& value)
{
    return IsNonZero(value) ? QStringLiteral("Evet") : QStringLiteral("Hayır");
}

QString PictureText(const QVariant& value)
{
    // Only a value equal to 1 after toInt gives "Var"; 2 gives "Yok", unlike the yes/no words.
    return value.isValid() && !value.isNull() && value.toInt() == 1 ? QStringLiteral("Var") : QStringLiteral("Yok");
}

ValueText ColumnSpec::meaningText() const
{
    // A column's own valueText takes precedence over the defaults of its display kind.
    if (valueText)
        return valueText;
    switch (display) {
    case DisplayKind::YesNoIcon:
    case DisplayKind::YesMark:
    case DisplayKind::CheckBox:
        return YesNoText;
    case DisplayKind::PictureIcon:
        return PictureText;
    default:
        return {};
    }
}

ColumnTable MakeColumnTable(const ColumnRow* rows, size_t count)
{
    ColumnTable table;
    table.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const ColumnRow& row = rows[i];
        ColumnSpec spec;
        spec.field = QString::fromUtf8(row.field);
        spec.caption = QString::fromUtf8(row.caption);
        spec.visibility = row.visibility;
        spec.weight = row.weight;
        spec.display = row.display;
        spec.narrowWidth = row.narrowWidth;
        spec.layout = row.layout;
        // An alignment of 0 leaves the optional empty, so the grid chooses right for numbers and
        // left for text.
        if (row.alignment != 0)
            spec.alignment = Qt::Alignment(row.alignment);
        table.push_back(std::move(spec));
    }
    return table;
}
