/*
 * Reads a list file into rows: a zip signature hands the path to the workbook reader, otherwise
 * the bytes, capped at kMaxCsvBytes, are decoded to text and split by CsvRows. Failures come back
 * in SheetRows.error as text for the user.
 */
#include "platform/sheet/sheetrows.h"

#include "platform/sheet/csvrows.h"
#include "platform/sheet/xlsxrows.h"

#include <QFile>
#include <QStringDecoder>

namespace {

QString DecodedText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    // A leading byte order mark is dropped so the first field does not begin with U+FEFF.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    QStringDecoder turkish("windows-1254");
    // Where the code page is not available the decoder is invalid, and Latin-1 turns each byte
    // into one character.
    if (turkish.isValid())
        return turkish.decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace

SheetRows ReadSheetRows(const QString& path)
{
    SheetRows result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("'%1' açılamadı: %2").arg(path, file.errorString());
        return result;
    }
    // A workbook is a zip package: it starts with "PK".
    if (file.peek(2) == "PK") {
        // Closed before the workbook reader opens the same path on its own.
        file.close();
        XlsxRows workbook = ReadXlsxRows(path);
        result.rows = std::move(workbook.rows);
        result.error = std::move(workbook.error);
        return result;
    }
    if (file.size() > kMaxCsvBytes) {
        result.error = QStringLiteral("'%1' bir parça listesi için çok büyük.").arg(path);
        return result;
    }
    result.rows = CsvRows(DecodedText(file.readAll()));
    return result;
}
