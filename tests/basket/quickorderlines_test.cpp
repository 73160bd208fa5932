// Reading a quick order: pasted text, CSV and .xlsx files, quantities, the
// same code twice.
#include "basket/quickorderlines.h"
#include "basket/stockmatch.h"
#include "server/quantityrule.h"
#include "platform/dataset/datatable.h"
#include "platform/sheet/sheetrows.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace {

// What each parsed line is reduced to for comparison: the code, the quantity, and whether the line
// was refused.
struct Expected {
    QString code;
    int quantity;
    bool refused;
};

// Turns each QuickOrderLine into an Expected; a line counts as refused exactly when its problem
// text is non-empty, so the cases need not spell out messages.
std::vector<Expected> Read(const std::vector<QuickOrderLine>& lines)
{
    std::vector<Expected> read;
    for (const QuickOrderLine& line : lines)
        read.push_back({line.code, line.quantity, !line.problem.isEmpty()});
    return read;
}

// EXPECT_EQ on vectors of Expected needs this; all three fields must agree.
bool operator==(const Expected& a, const Expected& b)
{
    return a.code == b.code && a.quantity == b.quantity && a.refused == b.refused;
}

// Prints a mismatch as, for example, {VK100811, 1, refused}, so a failing case shows which line
// differs.
void PrintTo(const Expected& e, std::ostream* os)
{
    *os << '{' << e.code.toStdString() << ", " << e.quantity << (e.refused ? ", refused}" : "}");
}

// One pasted text and the lines it must give; name becomes the test's name through the generator
// at the end of INSTANTIATE_TEST_SUITE_P.
struct TextCase {
    const char* name;
    QString text;
    std::vector<Expected> lines;
};

// Only the name is printed, so a failing parameter is reported by its case name.
void PrintTo(const TextCase& c, std::ostream* os)
{
    *os << c.name;
}

class PastedText : public ::testing::TestWithParam<TextCase> {};

// Runs ParseQuickOrderText and then MergeSameCodes, so each case checks parsing and merging
// together.
TEST_P(PastedText, GivesTheLinesAfterMerging)
{
    EXPECT_EQ(Read(MergeSameCodes(ParseQuickOrderText(GetParam().text))), GetParam().lines);
}

// A refused line still carries quantity 1. Codes merge regardless of case and blanks, and the
// first spelling is kept: 2 + 3 gives VK100811 5, and 2 + 1 gives "56 695 811" 3. A header row
// puts the columns in its own order. Zero, negatives, fractions, 1.000, words and 10001 are all
// refused, and a refused line is never merged with a good one.
INSTANTIATE_TEST_SUITE_P(
    QuickOrder, PastedText,
    ::testing::Values(
        TextCase{"Semicolon", "VK100811;2", {{"VK100811", 2, false}}},
        TextCase{"Blank", "VK100811 2", {{"VK100811", 2, false}}},
        TextCase{"Tab", "VK100811\t2", {{"VK100811", 2, false}}},
        TextCase{"Comma", "VK100811,2", {{"VK100811", 2, false}}},
        TextCase{"NoQuantityIsOne", "VK100811\n\n  \nVK100812;", {{"VK100811", 1, false}, {"VK100812", 1, false}}},
        TextCase{"SameCodeSummed", "VK100811;2\nvk100811 3\nVK100812", {{"VK100811", 5, false}, {"VK100812", 1, false}}},
        TextCase{"OemWithBlanksIsOneCode", "56 695 811;2\n56695811;1", {{"56 695 811", 3, false}}},
        TextCase{"HeaderGivesThePlaces", "Adet;Parça Kodu\r\n4;VK100811\r\n", {{"VK100811", 4, false}}},
        TextCase{"Zero", "VK100811;0", {{"VK100811", 1, true}}},
        TextCase{"Negative", "VK100811;-1", {{"VK100811", 1, true}}},
        TextCase{"Fraction", "VK100811;1,5", {{"VK100811", 1, true}}},
        TextCase{"DottedThousands", "VK100811;1.000", {{"VK100811", 1, true}}},
        TextCase{"Word", "VK100811;iki", {{"VK100811", 1, true}}},
        TextCase{"TooMany", "VK100811;10001", {{"VK100811", 1, true}}},
        TextCase{"RefusedLinesAreNotMerged", "VK100811;0\nVK100811;2", {{"VK100811", 1, true}, {"VK100811", 2, false}}},
        TextCase{"NoCode", ";3", {{"", 1, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With blanks as separators the last word is read as the quantity when it is a number. So "56 695
// 811" gives code "56 695" and 811 pieces, with the full text kept in wholeLine. The second line's
// source is 2, which counts lines from 1.
TEST(QuickOrderText, ABlankSeparatedLineKeepsTheWholeLineForACodeWithBlanks)
{
    const std::vector<QuickOrderLine> lines = ParseQuickOrderText("56 695 811\n56 695 811 2");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].code, "56 695");
    EXPECT_EQ(lines[0].quantity, 811);
    EXPECT_EQ(lines[0].wholeLine, "56 695 811");
    EXPECT_EQ(lines[1].code, "56 695 811");
    EXPECT_EQ(lines[1].source, 2);
}

// Each refusal quotes the value it got: a number outside whole 1..10000 gets the range message,
// and text that is no number gets the other message.
TEST(QuickOrderText, RefusalsSayWhy)
{
    const auto lines = ParseQuickOrderText("A1B2C3;1,5\nA1B2C3;x");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].problem, "'1,5': Adet 1 ile 10000 arasında bir tam sayı olmalıdır !");
    EXPECT_EQ(lines[1].problem, "'x' geçerli bir sayı değil !");
}

// Each test writes its files into its own temporary directory.
class QuickOrderFiles : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(QuickOrderFiles, XlsxAndCsvWithAHeaderRowGiveTheSameLines)
{
    const QString xlsx = path("liste.xlsx");
    lxw_workbook* book = workbook_new(xlsx.toLocal8Bit().constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sipariş");
    worksheet_write_string(sheet, 0, 0, "Parça Kodu", nullptr);
    worksheet_write_string(sheet, 0, 1, "Adet", nullptr);
    worksheet_write_string(sheet, 1, 0, "VK100811", nullptr);
    worksheet_write_number(sheet, 1, 1, 2, nullptr);
    worksheet_write_string(sheet, 3, 0, "56 695 811", nullptr); // a row left empty before it
    worksheet_write_string(sheet, 4, 0, "VK100812", nullptr);
    worksheet_write_number(sheet, 4, 1, 0, nullptr);
    // The workbook is only written to disk by workbook_close, so the file can be read only after
    // it returns LXW_NO_ERROR.
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

    const QString csv = path("liste.csv");
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The same rows as the workbook, with the empty row given as a lone separator and the codes
    // quoted.
    file.write("\xEF\xBB\xBF\"Parça Kodu\";Adet\r\nVK100811;2\r\n;\r\n\"56 695 811\";\r\nVK100812;0\r\n");
    file.close();

    const std::vector<Expected> expected = {{"VK100811", 2, false}, {"56 695 811", 1, false}, {"VK100812", 1, true}};
    // Both files go through ReadSheetRows and ParseQuickOrderRows without merging. Empty rows are
    // skipped, a missing quantity gives 1, and 0 is refused.
    for (const QString& each : {xlsx, csv}) {
        const SheetRows rows = ReadSheetRows(each);
        ASSERT_TRUE(rows.error.isEmpty()) << rows.error.toStdString();
        EXPECT_EQ(Read(ParseQuickOrderRows(rows.rows)), expected) << each.toStdString();
    }
}

// A file that is no readable workbook gives an error and no rows, and so does a file that does not
// exist.
TEST_F(QuickOrderFiles, AFileThatIsNoWorkbookIsReportedNotRead)
{
    const QString broken = path("bozuk.xlsx");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 this is no zip package at all");
    file.close();
    const SheetRows rows = ReadSheetRows(broken);
    EXPECT_TRUE(rows.rows.isEmpty());
    EXPECT_TRUE(rows.error.contains("okunabilir bir Excel dosyası değil")) << rows.error.toStdString();
    EXPECT_FALSE(ReadSheetRows(path("yok.csv")).error.isEmpty());
}

// Matching is exact on the code fields, ignoring case and, for the OEM field, blanks. Row 1 holds
// the code only inside longer text and is not matched. Row 2 repeats item 811 and is not returned
// again. ADI is not searched, and an unknown stock number gives -1.
TEST(PartCodeMatch, ExactOnTheCodeFieldsOneRowPerItem)
{
    DataTable stock;
    // STOK_STOKNO is the only field starting with 'S', so it alone is Int32.
    for (const char* field : {"STOK_STOKNO", "BARKOD", "OEM3", "ADI"})
        stock.addField(QString::fromLatin1(field), field[0] == 'S' ? FieldType::Int32 : FieldType::WideString);
    const QVariantList rows[] = {
        {811, "VK100811", "56 695 811", "Fren Balatası"},
        {812, "VK1008112", "", "VK100811 ile uyumlu"}, // holds the code only inside others
        {811, "VK100811", "56 695 811", "Fren Balatası"},       // the same item twice
        {900, "VK100900", "56695811", "Başka üretici"},
    };
    // Values go in column by column in the order the fields were added, so row[c] lands in field
    // c.
    for (const QVariantList& row : rows) {
        for (int c = 0; c < row.size(); ++c)
            stock.column(c).appendValue(row[c]);
    }
    EXPECT_EQ(RowsMatchingPartCode(stock, "vk100811"), QList<int>{0});
    EXPECT_EQ(RowsMatchingPartCode(stock, "56695811"), (QList<int>{0, 3}));
    EXPECT_EQ(RowsMatchingPartCode(stock, "56 695 811"), (QList<int>{0, 3}));
    EXPECT_TRUE(RowsMatchingPartCode(stock, "Fren Balatası").isEmpty());
    EXPECT_EQ(RowOfStockNumber(stock, 900), 3);
    EXPECT_EQ(RowOfStockNumber(stock, 1), -1);
}

} // namespace
