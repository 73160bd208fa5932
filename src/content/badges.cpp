/*
 * Turns one row of the server's badge table into tab captions, reading the kBadgeCount columns by
 * position. A null cell counts as 0. For example, a null first cell gives "0=Sepet".
 */
#include "content/badges.h"

#include "platform/dataset/datatable.h"
#include "platform/format/formatfloat.h"

#include <stdexcept>

QStringList BadgeCaptions(const DataTable& table, int row, const QLocale& locale)
{
    // A table with too few columns throws, naming both the expected and the received counts.
    if (table.fieldCount() < kBadgeCount)
        throw std::runtime_error(QStringLiteral("Sekme sayıları okunamadı: sunucu %1 sütun yerine %2 sütun gönderdi.")
                                     .arg(kBadgeCount)
                                     .arg(table.fieldCount())
                                     .toStdString());
    QStringList captions;
    for (int position = 0; position < kBadgeCount; ++position) {
        const Column& column = table.column(position);
        QString count;
        // The last column is a number of any size, formatted by the locale; the others are written
        // as whole numbers.
        if (position == kBadgeCount - 1)
            count = FormatGeneral(column.isNull(row) ? 0.0 : column.value(row).toDouble(), locale);
        else
            count = QString::number(column.isNull(row) ? 0 : column.value(row).toLongLong());
        captions << count + QLatin1Char('=') + QString::fromUtf8(kBadgeTabs[position].countName);
    }
    return captions;
}
