/*
 * Writes and reads the confirmed-lines JSON array. Amounts held in Kurus are converted with
 * FromKurus when written and with ToKurus when read. stokNo is never written, so it reads back as
 * 0.
 */
#include "server/confirmedlines.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

QString ConfirmedLinesText(const std::vector<ConfirmedLine>& lines)
{
    QJsonArray array;
    for (const ConfirmedLine& l : lines)
        array.append(QJsonObject{{QStringLiteral("SIRANO"), l.sirano},
                                 {QStringLiteral("MIKTAR"), l.miktar},
                                 {QStringLiteral("TUTAR"), FromKurus(l.tutar)},
                                 {QStringLiteral("INDIRIMTUTAR"), FromKurus(l.indirim)}});
    // Compact form: the array is written with no whitespace between its elements.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<ConfirmedLine> ConfirmedLinesOf(const QString& text)
{
    // Text that is not a JSON array gives an empty array, which ends in the "no line" error below.
    const QJsonArray array = QJsonDocument::fromJson(text.toUtf8()).array();
    std::vector<ConfirmedLine> lines;
    for (const QJsonValue& v : array) {
        const QJsonObject o = v.toObject();
        // Only SIRANO and MIKTAR must be numbers; a missing TUTAR or INDIRIMTUTAR reads as 0.0
        // before ToKurus.
        if (!o.value(QStringLiteral("SIRANO")).isDouble() || !o.value(QStringLiteral("MIKTAR")).isDouble())
            throw std::invalid_argument("every line needs SIRANO and MIKTAR");
        ConfirmedLine line;
        line.sirano = o.value(QStringLiteral("SIRANO")).toInt();
        line.miktar = o.value(QStringLiteral("MIKTAR")).toDouble();
        line.tutar = ToKurus(o.value(QStringLiteral("TUTAR")).toDouble());
        line.indirim = ToKurus(o.value(QStringLiteral("INDIRIMTUTAR")).toDouble());
        lines.push_back(line);
    }
    if (lines.empty())
        throw std::invalid_argument("no line");
    return lines;
}
