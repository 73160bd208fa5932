// The quote's arithmetic: every line to the kuruş, the totals the sums of
// the lines, and the quote's document as a customer reads it.
#include "basket/quote.h"

#include "platform/format/formatfloat.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Rounds to whole kuruş so comparisons are exact integers; for example 296.49375 gives 29649.
qint64 InKurus(double v)
{
    return std::llround(v * 100);
}

// Seven lines that include a tiny net (0.07 × 13), a net with three decimals (1234.565), and VAT
// rates of 1, 10 and 20.
std::vector<QuoteLine> SampleLines()
{
    std::vector<QuoteLine> lines;
    const double nets[] = {263.55, 638.93, 3752.10, 804.33, 0.07, 19.99, 1234.565};
    const double quantities[] = {3, 1, 2, 7, 13, 1, 4};
    const double vats[] = {20, 20, 10, 20, 1, 20, 20};
    for (size_t i = 0; i < std::size(nets); ++i) {
        QuoteLine line;
        line.code = QStringLiteral("VK1%1").arg(i, 5, 10, QChar('0'));
        line.name = QStringLiteral("Parça %1").arg(i);
        line.quantity = quantities[i];
        line.dealerNet = nets[i];
        line.vatRate = vats[i];
        lines.push_back(line);
    }
    return lines;
}

} // namespace

// For each markup, with and without VAT, every line is recomputed here and the totals must equal
// the sums of the already-rounded lines.
TEST(Quote, TotalsAreTheSumsOfTheLinesForEveryMarkup)
{
    struct Case {
        const char* what;
        double markup;
        std::optional<double> secondLine; // a per-line markup on the second line
    };
    const Case cases[] = {
        {"no markup", 0, {}}, {"12,5 %", 12.5, {}}, {"33 %", 33, {}}, {"20 % with 45 % on one line", 20, 45.0}};
    for (const Case& c : cases) {
        for (bool withVat : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (withVat ? ", KDV dahil" : ", KDV hariç"));
            std::vector<QuoteLine> lines = SampleLines();
            lines[1].markup = c.secondLine;
            const PricedQuote quote = PriceQuote(lines, c.markup, withVat);
            qint64 net = 0, vat = 0, amounts = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                const QuotedLine& q = quote.lines[i];
                const double markup = lines[i].markup.value_or(c.markup);
                EXPECT_EQ(q.markup, markup);
                // The unit price is the dealer's net with the markup (and VAT), to the kuruş.
                const double unit = lines[i].dealerNet * (1 + markup / 100) * (withVat ? 1 + lines[i].vatRate / 100 : 1);
                EXPECT_EQ(InKurus(q.unitPrice), std::llround(unit * 100)) << i;
                EXPECT_EQ(InKurus(q.amount), std::llround(InKurus(q.unitPrice) * lines[i].quantity)) << i;
                // With VAT, net plus VAT is the amount; without it the amount is the net, so both
                // sides add the VAT.
                EXPECT_EQ(InKurus(q.netAmount) + InKurus(q.vat), withVat ? InKurus(q.amount) : InKurus(q.amount) + InKurus(q.vat));
                net += InKurus(q.netAmount);
                vat += InKurus(q.vat);
                amounts += InKurus(q.amount);
            }
            EXPECT_EQ(InKurus(quote.totals.net), net);
            EXPECT_EQ(InKurus(quote.totals.vat), vat);
            // The total is net plus VAT in kuruş and is not rounded on its own.
            EXPECT_EQ(InKurus(quote.totals.total), net + vat);
            // What the customer reads adds up: with VAT the amounts are the total.
            EXPECT_EQ(withVat ? amounts : net, withVat ? InKurus(quote.totals.total) : amounts);
        }
    }
}

TEST(Quote, AHandWorkedLine)
{
    QuoteLine line;
    line.quantity = 3;
    line.dealerNet = 263.55;
    line.vatRate = 20;
    // 263,55 × 1,125 = 296,49375 → 296,49; × 3 = 889,47; KDV 177,894 → 177,89.
    const PricedQuote without = PriceQuote({line}, 12.5, false);
    EXPECT_DOUBLE_EQ(without.lines[0].unitPrice, 296.49);
    EXPECT_DOUBLE_EQ(without.lines[0].amount, 889.47);
    EXPECT_DOUBLE_EQ(without.totals.vat, 177.89);
    // 889,47 + 177,89 = 1.067,36.
    EXPECT_DOUBLE_EQ(without.totals.total, 1067.36);
    // With KDV: 263,55 × 1,125 × 1,2 = 355,7925 → 355,79; × 3 = 1.067,37.
    const PricedQuote with = PriceQuote({line}, 12.5, true);
    EXPECT_DOUBLE_EQ(with.lines[0].unitPrice, 355.79);
    EXPECT_DOUBLE_EQ(with.totals.total, 1067.37);
    // With VAT the net matches what remains of the rounded amount: 1.067,37 / 1,2 = 889,475 →
    // 889,48, one kuruş above the net without VAT.
    EXPECT_DOUBLE_EQ(with.totals.net, 889.48);
}

// The document read back as text: the marked-up prices and the totals in
// the Turkish form, the validity, the note, a page per 20 lines, and never
// the dealer's own price.
TEST(Quote, ThePdfShowsTheMarkedUpPricesAndNeverThePurchasePrice)
{
    // Money and dates are expected in Turkish form; the locale is put back at the end.
    SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    std::vector<QuoteLine> lines;
    // 45 lines at 20 per page make three pages; quantities cycle through 1 to 4, and nets rise by
    // 37.11 per line.
    for (int i = 0; i < 45; ++i) {
        QuoteLine line;
        line.code = QStringLiteral("VK1%1").arg(i, 5, 10, QChar('0'));
        line.name = QStringLiteral("Fren Balatası Ön %1").arg(i);
        line.maker = QStringLiteral("ARDEN");
        line.quantity = 1 + i % 4;
        line.dealerNet = 1000.0 + i * 37.11;
        line.vatRate = 20;
        lines.push_back(line);
    }
    QuoteDocument quote;
    quote.firmName = QStringLiteral("Yıldız Motor Sanayi Ltd. Şti.");
    quote.firmAddress = {QStringLiteral("Sanayi Mah. 12. Sokak No: 4"), QStringLiteral("Kartal / İstanbul")};
    quote.customerName = QStringLiteral("Öztürk Oto Servis");
    quote.customerPhone = QStringLiteral("0532 000 11 22");
    quote.date = QDate(2026, 12, 13);
    quote.validUntil = QDate(2026, 12, 20);
    quote.note = QStringLiteral("Montaj fiyata dahil değildir.");
    quote.withVat = true;
    quote.lines = lines;
    quote.priced = PriceQuote(lines, 12.5, true);

    QTemporaryDir dir;
    const QString path = dir.filePath(QuoteFileName(quote.customerName, quote.date));
    ASSERT_TRUE(WriteQuotePdf(path, quote));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // Expected amounts are formatted with the money format under the current Turkish locale.
    const auto money = [](double v) { return FormatFloat(QString::fromLatin1(kMoneyFormat), v); };

    // pdftotext ends every page with a form feed, so three pages give three of them.
    EXPECT_EQ(text.count(QChar('\f')), 3) << "a page per 20 lines";
    for (const QString& expected :
         {QStringLiteral("FİYAT TEKLİFİ"), quote.firmName, quote.firmAddress[1], quote.customerName,
          quote.customerPhone, QStringLiteral("13.12.2026"), QStringLiteral("20.12.2026"), quote.note,
          QStringLiteral("Sayfa 3 / 3"), money(quote.priced.totals.total), money(quote.priced.totals.vat)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(text.contains(lines[i].code)) << i;
        EXPECT_TRUE(text.contains(money(quote.priced.lines[i].unitPrice))) << i;
        // No line's purchase net, formatted as money, may appear anywhere in the text.
        EXPECT_FALSE(text.contains(money(lines[i].dealerNet))) << "the dealer's own price, line " << i;
    }
    SetCurrentLocale(QLocale::system());
}

// A second quote for one customer on one day gets a name of its own: no
// quote is ever written over.
TEST(Quote, ALaterQuoteOfTheDayGetsANameOfItsOwn)
{
    // The customer's name includes " / ", which the expected file names show as "___".
    QTemporaryDir dir;
    const QDate day(2026, 12, 13);
    QuoteDocument quote;
    quote.customerName = QStringLiteral("Öztürk Oto / Servis");
    quote.date = day;
    QStringList written;
    for (int i = 0; i < 3; ++i) {
        // The path is taken anew before each write, so it sees the files already written: the
        // first write gets the plain name, the next ones _2 and _3.
        const QString path = FreeQuotePath(dir.path(), quote.customerName, day);
        ASSERT_TRUE(WriteQuotePdf(path, quote));
        written << QFileInfo(path).fileName();
    }
    EXPECT_EQ(written, (QStringList{"Teklif_Öztürk_Oto___Servis_20261213.pdf", "Teklif_Öztürk_Oto___Servis_20261213_2.pdf",
                                    "Teklif_Öztürk_Oto___Servis_20261213_3.pdf"}));
    // Exactly three files, so nothing but the quotes is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "nothing left half written beside them";
}
