/*
 * Turns pasted text or spreadsheet rows into quick order lines, and supplies the code comparison
 * and quantity summing used when lines are merged. Both parsers skip blank rows and read the first
 * non-blank row as a header when it names a code or quantity column; otherwise the code is in
 * column 0 and the quantity in column 1. Text lines split on the first of tab, semicolon or comma
 * they hold; lines with blanks only take a trailing number as the quantity and keep the whole text
 * for a retry. LineOf checks each line, and MergeSameCodes with AddToLine sums lines whose
 * compared codes are equal, marking sums above kMaxQuantity.
 */
#include "basket/quickorderlines.h"

#include "server/quantityrule.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace {

// Words a header row uses for its columns, compared in lower case.
const QStringList kCodeWords = {QStringLiteral("kod"),       QStringLiteral("kodu"),       QStringLiteral("parça kodu"),
                                QStringLiteral("parca kodu"), QStringLiteral("stok kodu"),  QStringLiteral("ürün kodu"),
                                QStringLiteral("urun kodu"), QStringLiteral("barkod"),     QStringLiteral("oem"),
                                QStringLiteral("oem no"),    QStringLiteral("code"),       QStringLiteral("part"),
                                QStringLiteral("part no"),   QStringLiteral("part number")};
const QStringList kQuantityWords = {QStringLiteral("adet"), QStringLiteral("miktar"), QStringLiteral("miktarı"),
                                    QStringLiteral("qty"),  QStringLiteral("quantity")};

// The places read when no header row is found.
struct Columns {
    int code = 0;
    int quantity = 1;
};

QString HeaderWord(const QString& cell)
{
    return cell.trimmed().toLower().simplified();
}

// The places of the code and quantity columns when `cells` is a header row.
std::optional<Columns> HeaderColumns(const QStringList& cells)
{
    // -1 means the column was not named.
    Columns columns{-1, -1};
    for (int i = 0; i < cells.size(); ++i) {
        const QString word = HeaderWord(cells[i]);
        // The first matching cell wins for each column, and a cell taken as the code is never also
        // taken as the quantity.
        if (columns.code < 0 && kCodeWords.contains(word))
            columns.code = i;
        else if (columns.quantity < 0 && kQuantityWords.contains(word))
            columns.quantity = i;
    }
    if (columns.code < 0 && columns.quantity < 0)
        return std::nullopt;
    // A header naming only the quantity puts the code in column 1 when quantity is column 0, else
    // column 0; e.g. "Adet | Açıklama" reads quantity 0, code 1.
    if (columns.code < 0)
        columns.code = columns.quantity == 0 ? 1 : 0;
    return columns;
}

QuickOrderLine LineOf(int source, const QString& code, const QString& quantity)
{
    QuickOrderLine line;
    line.source = source;
    line.code = code.trimmed();
    if (line.code.isEmpty()) {
        line.problem = QStringLiteral("Parça kodu yok");
        return line;
    }
    // An empty quantity, including one read from column -1 when the header named none, keeps the
    // line's default quantity.
    if (!quantity.trimmed().isEmpty()) {
        const QuantityCheck check = CheckQuantity(quantity);
        if (check.quantity)
            line.quantity = *check.quantity;
        else if (check.problem == QuantityCheck::Problem::NotAllowed)
            line.problem = QStringLiteral("'%1': %2").arg(quantity.trimmed(), check.message); // what was typed stays in sight
        else
            line.problem = check.message;
    }
    return line;
}

bool IsBlankRow(const QStringList& cells)
{
    return std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); });
}

// The first separator found in the order tab, semicolon, comma wins, e.g. "ABC;1,5" splits on the
// semicolon; empty fields stay so the column places hold.
QStringList SplitTextLine(const QString& line, bool& byBlanks)
{
    byBlanks = false;
    for (QChar separator : {u'\t', u';', u','}) {
        if (line.contains(separator))
            return line.split(separator);
    }
    byBlanks = true;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return line.split(blanks, Qt::SkipEmptyParts);
}

} // namespace

QString ComparablePartCode(const QString& code)
{
    // Spaces, dashes, dots and slashes are dropped and letters upper-cased, e.g. "56-695.811/a"
    // gives "56695811A".
    QString compared;
    compared.reserve(code.size());
    for (QChar c : code) {
        if (!c.isSpace() && c != u'-' && c != u'.' && c != u'/')
            compared += c;
    }
    return compared.toUpper();
}

std::vector<QuickOrderLine> ParseQuickOrderRows(const QList<QStringList>& rows)
{
    std::vector<QuickOrderLine> lines;
    Columns columns;
    bool first = true;
    // The source is the 1-based row number, blank rows included.
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        if (IsBlankRow(cells))
            continue;
        // Only the first non-blank row can be a header.
        if (first) {
            first = false;
            if (const std::optional<Columns> header = HeaderColumns(cells)) {
                columns = *header;
                continue;
            }
        }
        lines.push_back(LineOf(r + 1, cells.value(columns.code), cells.value(columns.quantity)));
    }
    return lines;
}

std::vector<QuickOrderLine> ParseQuickOrderText(const QString& text)
{
    std::vector<QuickOrderLine> lines;
    Columns columns;
    bool first = true;
    // CRLF becomes LF before splitting; a lone CR is left in the line.
    const QStringList textLines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (int i = 0; i < textLines.size(); ++i) {
        const QString& textLine = textLines[i];
        if (textLine.trimmed().isEmpty())
            continue;
        bool byBlanks = false;
        QStringList cells = SplitTextLine(textLine, byBlanks);
        if (first) {
            first = false;
            // Only separated lines can be a header; a blank-split line is always data.
            if (!byBlanks) {
                if (const std::optional<Columns> header = HeaderColumns(cells)) {
                    columns = *header;
                    continue;
                }
            }
        }
        if (!byBlanks) {
            lines.push_back(LineOf(i + 1, cells.value(columns.code), cells.value(columns.quantity)));
            continue;
        }
        // Blanks only: the last word is the quantity when it looks like one;
        // the code keeps its own blanks ("56 695 811").
        const QString whole = cells.join(u' ');
        // Accepts signs, digits, dots and commas, e.g. "2" or "1,5"; CheckQuantity then judges the
        // value.
        static const QRegularExpression number(QStringLiteral("^[+-]?[\\d.,]+$"));
        // E.g. "56 695 811" gives code "56 695", quantity "811" and wholeLine "56 695 811"; a
        // single word is the code with no quantity.
        if (cells.size() > 1 && number.match(cells.last()).hasMatch()) {
            const QString quantity = cells.takeLast();
            QuickOrderLine line = LineOf(i + 1, cells.join(u' '), quantity);
            line.wholeLine = whole;
            lines.push_back(line);
        } else {
            lines.push_back(LineOf(i + 1, whole, QString()));
        }
    }
    return lines;
}

void AddToLine(QuickOrderLine& line, int quantity)
{
    line.quantity += quantity;
    // A summed line is never retried as its whole text with quantity 1, which would drop the sum.
    line.wholeLine.clear();
    if (line.quantity > kMaxQuantity)
        line.problem = QStringLiteral("Toplam adet %1 üzerinde").arg(kMaxQuantity);
}

// The first line of a code keeps its place and source; lines that have a problem pass through
// unmerged, and a sum can gain a problem yet stay the target for later lines of that code.
std::vector<QuickOrderLine> MergeSameCodes(std::vector<QuickOrderLine> lines)
{
    std::vector<QuickOrderLine> merged;
    QHash<QString, size_t> placeOfCode;
    for (QuickOrderLine& line : lines) {
        if (!line.problem.isEmpty()) {
            merged.push_back(std::move(line));
            continue;
        }
        const QString key = ComparablePartCode(line.code);
        const auto place = placeOfCode.constFind(key);
        if (place == placeOfCode.constEnd()) {
            placeOfCode.insert(key, merged.size());
            merged.push_back(std::move(line));
            continue;
        }
        AddToLine(merged[*place], line.quantity);
    }
    return merged;
}
