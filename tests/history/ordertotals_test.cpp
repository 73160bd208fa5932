// The totals and the footer of the order windows.
#include "history/orderfooterpanel.h"
#include "history/ordertotals.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "server/baglantiu.h"
#include "support/sampletables.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

QStringList Shown(const QWidget& group)
{
    QStringList texts;
    for (const char* name : {"aratoplaml", "indiriml", "nettutarl", "vergil", "geneltoplaml"})
        texts << group.findChild<QLabel*>(name)->text();
    return texts;
}

} // namespace

TEST(OrderTotals, FixedVatAndTheGrandTotalWithTwoLeadingDigits)
{
    SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    struct Case {
        std::initializer_list<std::initializer_list<QVariant>> lines; // TUTAR, INDIRIMTUTAR
        QStringList shown;
    };
    const Case cases[] = {
        {{{0.0, 0.0}, {0.0, 0.0}}, {"0,00", "0,00", "0,00", "0,00", "00,00"}},
        {{{120.0, 20.0}}, {"120,00", "20,00", "100,00", "18,00", "118,00"}},
        {{{0.01, 0.0}}, {"0,01", "0,00", "0,01", "0,00", "00,01"}},
        {{{1000.0, 55.5}, {5.3, 0.0}}, {"1.005,30", "55,50", "949,80", "170,96", "1.120,76"}},
        {{}, {"0,00", "0,00", "0,00", "0,00", "00,00"}},
    };
    for (const Case& c : cases) {
        ClientDataSet lines;
        lines.setData(makeTable({{"TUTAR", FieldType::Double}, {"INDIRIMTUTAR", FieldType::Double}}, c.lines));
        OrderTotalsGroup group;
        group.showTotals(ComputeOrderTotals(lines));
        EXPECT_EQ(Shown(group), c.shown);
    }
    SetCurrentLocale(QLocale::system());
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
