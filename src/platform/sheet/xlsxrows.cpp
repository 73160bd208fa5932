/*
 * Reads the first worksheet of an .xlsx zip package into rows of cell texts. ReadXlsxRows opens
 * the package, loads the shared string table, asks FirstSheetName which part holds the first sheet
 * through the workbook and its relationships, then streams that sheet's XML, placing each cell by
 * its column reference. Every part is unpacked through ReadPart, which caps its size, and the rows
 * and columns are capped by the header's limits. The Zip handle closes the package on every
 * return.
 */
#include "platform/sheet/xlsxrows.h"

#include <QFile>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <memory>

namespace {

struct ZipCloser {
    // unique_ptr calls the deleter only for a non-null handle, so a failed open is never passed to
    // unzClose.
    void operator()(void* zip) const { unzClose(zip); }
};
using Zip = std::unique_ptr<void, ZipCloser>;

// One part of the package, unpacked; none when it is missing, broken or too big.
std::optional<QByteArray> ReadPart(unzFile zip, const char* name)
{
    if (unzLocateFile(zip, name, 2 /* case-insensitive */) != UNZ_OK)
        return std::nullopt;
    unz_file_info info{};
    // The size the package declares is checked before unpacking; the running total is checked
    // again in the loop against the bytes actually read.
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        qint64(info.uncompressed_size) > kMaxXlsxPartBytes)
        return std::nullopt;
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    QByteArray data;
    char block[65536];
    for (;;) {
        const int read = unzReadCurrentFile(zip, block, sizeof block);
        // A negative count is a read error; the part is then dropped whole rather than returned in
        // part.
        if (read < 0 || data.size() + read > kMaxXlsxPartBytes) {
            unzCloseCurrentFile(zip);
            return std::nullopt;
        }
        if (read == 0)
            break;
        data.append(block, read);
    }
    // A part whose checksum does not agree is broken.
    if (unzCloseCurrentFile(zip) != UNZ_OK)
        return std::nullopt;
    return data;
}

// The text of an <si> or <is> element: all its <t> pieces (rich text runs).
QString StringItem(QXmlStreamReader& xml)
{
    QString text;
    // Remembering whether the call began at <si> or <is> lets the loop stop at its own end tag and
    // not at a nested one.
    const QString endName = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isStartElement() && xml.name() == u"rPh")
            xml.skipCurrentElement(); // phonetic hints are no part of the text
        else if (xml.isEndElement() && xml.name() == endName)
            break;
    }
    return text;
}

QStringList SharedStrings(const QByteArray& part)
{
    QStringList strings;
    QXmlStreamReader xml(part);
    // Stops once more than four strings per allowed row are held, so a huge table cannot grow
    // without end.
    while (!xml.atEnd() && strings.size() <= kMaxXlsxRows * 4) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings << StringItem(xml);
    }
    return strings;
}

// Column of a cell reference ("C7" → 2); -1 when it names none.
int ColumnOf(QStringView reference)
{
    int column = 0;
    int letters = 0;
    // Example: "AB12" gives A → 1, then B → 1 × 26 + 2 = 28, returned as 27; lowercase letters or
    // a leading digit count as no column.
    for (QChar c : reference) {
        if (c >= u'A' && c <= u'Z') {
            column = column * 26 + (c.unicode() - u'A' + 1);
            if (++letters > 3)
                return -1;
        } else {
            break;
        }
    }
    return letters == 0 ? -1 : column - 1;
}

// The worksheet the workbook names first, through its relationships;
// the conventional name when they cannot be read.
QByteArray FirstSheetName(unzFile zip)
{
    const std::optional<QByteArray> workbook = ReadPart(zip, "xl/workbook.xml");
    const std::optional<QByteArray> relations = ReadPart(zip, "xl/_rels/workbook.xml.rels");
    if (!workbook || !relations)
        return "xl/worksheets/sheet1.xml";
    QString id;
    QXmlStreamReader book(*workbook);
    // The first <sheet> in workbook.xml is the first tab; its r:id attribute is matched by its
    // local name "id".
    while (!book.atEnd() && id.isEmpty()) {
        book.readNext();
        if (book.isStartElement() && book.name() == u"sheet") {
            for (const QXmlStreamAttribute& a : book.attributes()) {
                if (a.name() == u"id")
                    id = a.value().toString();
            }
        }
    }
    QXmlStreamReader rels(*relations);
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == u"Relationship" &&
            rels.attributes().value(QStringLiteral("Id")) == id) {
            QString target = rels.attributes().value(QStringLiteral("Target")).toString();
            // Targets are relative to xl/ unless they begin with '/': "worksheets/sheet1.xml"
            // becomes "xl/worksheets/sheet1.xml", "/xl/worksheets/a.xml" becomes
            // "xl/worksheets/a.xml".
            if (target.startsWith(u'/'))
                target.remove(0, 1);
            else
                target.prepend(QStringLiteral("xl/"));
            return target.toUtf8();
        }
    }
    return "xl/worksheets/sheet1.xml";
}

} // namespace

XlsxRows ReadXlsxRows(const QString& path)
{
    XlsxRows result;
    const QString unreadable = QStringLiteral("'%1' okunabilir bir Excel dosyası değil.").arg(path);
    // QFile::encodeName turns the path into the platform's file-name bytes for minizip.
    Zip zip(unzOpen64(QFile::encodeName(path).constData()));
    if (!zip) {
        result.error = unreadable;
        return result;
    }
    QStringList shared;
    // No shared string table is no error: cells of type "s" then read as empty.
    if (const std::optional<QByteArray> part = ReadPart(zip.get(), "xl/sharedStrings.xml"))
        shared = SharedStrings(*part);
    const std::optional<QByteArray> sheet = ReadPart(zip.get(), FirstSheetName(zip.get()).constData());
    if (!sheet) {
        result.error = unreadable;
        return result;
    }

    QXmlStreamReader xml(*sheet);
    QStringList* row = nullptr;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            if (result.rows.size() >= kMaxXlsxRows)
                break;
            // Rows the file leaves out are empty rows.
            bool ok = false;
            const int number = xml.attributes().value(QStringLiteral("r")).toInt(&ok);
            // Example: a first row with r="3" adds two empty rows before it; the bound on number
            // keeps a huge r from filling up to it, and a missing or non-numeric r just appends.
            while (ok && number - 1 > result.rows.size() && number <= kMaxXlsxRows)
                result.rows.append(QStringList());
            result.rows.append(QStringList());
            // The pointer into result.rows is used only until the next <row> appends, since an
            // append may move the list's storage.
            row = &result.rows.last();
            nextColumn = 0;
        } else if (xml.isStartElement() && xml.name() == u"c" && row) {
            const QXmlStreamAttributes attributes = xml.attributes();
            int column = ColumnOf(attributes.value(QStringLiteral("r")));
            // A cell without a readable reference takes the column after the previous cell.
            if (column < 0)
                column = nextColumn;
            const QString type = attributes.value(QStringLiteral("t")).toString();
            QString value;
            // Reads to the cell's end tag; a formula's text is passed over and the stored <v>
            // result is kept.
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"v") {
                    value = xml.readElementText();
                } else if (xml.isStartElement() && xml.name() == u"is") {
                    value = StringItem(xml);
                } else if (xml.isEndElement() && xml.name() == u"c") {
                    break;
                }
            }
            if (type == u"s") {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An index past the table's end gives an empty text through QStringList::value.
                value = ok ? shared.value(index) : QString();
            }
            // Example: cells at A and C give ["a", "", "c"]; a repeated column overwrites, and
            // cells past the column limit are dropped while nextColumn still moves on.
            if (column < kMaxXlsxColumns) {
                while (row->size() < column)
                    row->append(QString());
                if (row->size() == column)
                    row->append(value);
                else
                    (*row)[column] = value;
            }
            nextColumn = column + 1;
        } else if (xml.isEndElement() && xml.name() == u"row") {
            row = nullptr;
        }
    }
    // A sheet cut off mid-way keeps the rows read so far; any other XML error drops them all.
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        result.rows.clear();
        result.error = unreadable;
    }
    return result;
}
