// The totals and the footer of the order windows.
#include "history/orderfooterpanel.h"
#include "history/ordertotals.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "server/records.h"
#include "support/sampletables.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

QStringList Shown(const QWidget& group)
{
    QStringList texts;
    for (const char* name : {"totalLabel", "discountLabel", "subtotalLabel", "vatAmountLabel", "grandTotalLabel"})
        texts << group.findChild<QLabel*>(name)->text();
    return texts;
}

} // namespace

// Every line brings its own VAT: its VERGITUTARI, or its net at its own KDV
// rate when the packet has no amount; the totals are the sums of the lines,
// to the kuruş.
TEST(OrderTotals, EachLinesOwnVatAndTheGrandTotalWithTwoLeadingDigits)
{
    SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    struct Case {
        const char* what;
        std::initializer_list<std::initializer_list<QVariant>> lines; // TUTAR, INDIRIMTUTAR, KDV, VERGITUTARI
        QStringList shown;
    };
    const QVariant none;
    const Case cases[] = {
        {"nothing", {{0.0, 0.0, 20.0, 0.0}, {0.0, 0.0, 10.0, 0.0}}, {"0,00", "0,00", "0,00", "0,00", "00,00"}},
        {"one line at 20 %", {{120.0, 20.0, 20.0, 20.0}}, {"120,00", "20,00", "100,00", "20,00", "120,00"}},
        {"a kuruş", {{0.01, 0.0, 20.0, 0.0}}, {"0,01", "0,00", "0,01", "0,00", "00,01"}},
        // Two lines at 20 % and 10 %: the window and the lines agree.
        {"the rates of the demo", {{8577.98, 546.69, 20.0, 1500.84}, {1129.12, 74.96, 10.0, 105.42}},
         {"9.707,10", "621,65", "9.085,45", "1.606,26", "10.691,71"}},
        {"a rate without an amount", {{1000.0, 55.5, 20.0, none}, {5.3, 0.0, 10.0, none}},
         {"1.005,30", "55,50", "949,80", "189,43", "1.139,23"}},
        {"no lines", {}, {"0,00", "0,00", "0,00", "0,00", "00,00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientDataSet lines;
        lines.setData(makeTable({{"TUTAR", FieldType::Double},
                                 {"INDIRIMTUTAR", FieldType::Double},
                                 {"KDV", FieldType::Double},
                                 {"VERGITUTARI", FieldType::Double}},
                                c.lines));
        OrderTotalsGroup group;
        group.showTotals(ComputeOrderTotals(lines));
        EXPECT_EQ(Shown(group), c.shown);
    }
    SetCurrentLocale(QLocale::system());
}

// Kuruş by kuruş: the halves of the binary fractions go away from zero, and
// a total is the sum of its lines as they show.
TEST(MoneyTotals, LinesAddUpToTheKurus)
{
    struct Case {
        double amount;
        Kurus kurus;
    };
    for (const Case& c : {Case{1.005, 101}, Case{0.125, 13}, Case{-0.125, -13}, Case{2.675, 268}, Case{0.0118, 1},
                          Case{1234567.89, 123456789}})
        EXPECT_EQ(ToKurus(c.amount), c.kurus) << c.amount;
    EXPECT_EQ(VatAtRate(ToKurus(949.80), 20.0), ToKurus(189.96));
    // Three lines of 0,10 and their VAT at 18 %: the sum of the lines, not the VAT of the sum.
    const MoneyTotals totals = SumLines({{10, 0, VatAtRate(10, 18)}, {10, 0, VatAtRate(10, 18)}, {10, 0, VatAtRate(10, 18)}});
    EXPECT_EQ(totals.vat, 6);
    EXPECT_EQ(totals.grand, 36);
}

TEST(OrderFooter, TheSalespersonsNoteFollowsTheTakersOnlyWhenItSaysSomething)
{
    struct Case {
        const char* note;
        bool withNote;
        const char* bizim;
    };
    const Case cases[] = {
        {"   ", true, "Siparişiniz onaylandı."},
        {"", true, "Siparişiniz onaylandı."},
        {" Pazartesi çıkar ", true, "Siparişiniz onaylandı.\n----------------------\nSatıcı Notu:\n Pazartesi çıkar "},
        {"Pazartesi çıkar", false, "Siparişiniz onaylandı."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        TSiparisDipAyrinti footer;
        footer.setDurumu("Onaylandı");
        footer.setSizinMesaj("Acil");
        footer.setBizimMesaj("Siparişiniz onaylandı.");
        footer.setSaticiNotu(QString::fromUtf8(c.note));
        OrderFooterPanel panel;
        panel.showFooter(footer, c.withNote);
        EXPECT_EQ(panel.findChild<QLabel*>("_sipdurun")->text(), "Onaylandı");
        EXPECT_EQ(panel.findChild<QPlainTextEdit*>("_sizin")->toPlainText(), "Acil");
        EXPECT_EQ(panel.findChild<QPlainTextEdit*>("_bizim")->toPlainText(), QString::fromUtf8(c.bizim));
    }
}
