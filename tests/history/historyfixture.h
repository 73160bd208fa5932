/*
 * Builds the scripted server answers shared by the order history tests: order lines with the VAT
 * of each line worked out, an order footer as JSON, and fixed answers to the balance calls.
 * HistoryFixture installs these in script(); a subclass can call it and then add its own answers.
 * waitForLoad blocks until a tab has signalled that its background load has ended.
 */
#pragma once

// The main window against a scripted server with a statement, an order with
// its lines and footer, open balances and a card collection with its receipt.

#include "frame/gridtabscreen.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/datagrid.h"
#include "support/modalwatcher.h"
#include "support/scriptedwindow.h"
#include "support/workers.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>

// Order lines as the server sends them for the order windows.
inline DataTable OrderLines(std::initializer_list<std::tuple<int, const char*, double, double, double, double>> rows)
{
    // Values below are appended by position, so this column order must match the order of the
    // values in each row.
    DataTable table = makeTable({{"SIRANO", FieldType::Int32}, {"IDNO", FieldType::Int32},
                                 {"STOK_STOKNO", FieldType::Int32}, {"STOKHAR_NO", FieldType::Int32},
                                 {"BARKOD", FieldType::WideString}, {"MIKTAR", FieldType::Double},
                                 {"TUTAR", FieldType::Double}, {"INDIRIMTUTAR", FieldType::Double},
                                 {"KALAN", FieldType::Double}, {"BIRIMFIYAT", FieldType::Double},
                                 {"INDIRIMORANI1", FieldType::Double}, {"TESLIMEDILEN", FieldType::Double},
                                 {"ELDEKI", FieldType::WideString}, {"DURUM", FieldType::Int32},
                                 {"KDV", FieldType::Double}, {"VERGITUTARI", FieldType::Double}},
                                {});
    int n = 0;
    for (const auto& [sirano, barkod, miktar, tutar, indirim, kalan] : rows) {
        // Odd lines at 20 %, even ones at 10 %, each with its own VAT amount.
        const double kdv = sirano % 2 ? 20.0 : 10.0;
        // Derived values: stock 500 + SIRANO, movement 900 + SIRANO, unit price TUTAR / MIKTAR,
        // delivered MIKTAR − KALAN, and VAT on the net. For example, {1, "VK1", 5, 500, 50, 3}
        // gives 501, 901, 100 and 2, and a VAT of (500 − 50) × 20 / 100 = 90.
        const QVariantList values{sirano, 70, 500 + sirano, 900 + sirano, QString::fromUtf8(barkod), miktar, tutar,
                                  indirim, kalan, tutar / miktar, 10.0, miktar - kalan, "12", 1, kdv,
                                  (tutar - indirim) * kdv / 100.0};
        // Puts each value into the column with the same index, adding one row per tuple.
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
        ++n;
    }
    return table;
}

// Fills the footer fields with fixed texts, except the two given messages, and returns the footer
// as compact JSON text.
inline std::string FooterJson(const char* mesaj, const char* saticiNotu)
{
    TSiparisDipAyrinti footer;
    footer.setSizinMesaj(QString::fromUtf8(mesaj));
    footer.setDurumu(QStringLiteral("Onaylandı"));
    footer.setVeren(QStringLiteral("BAYI"));
    footer.setKargo(QStringLiteral("Yurtiçi Kargo"));
    footer.setBizimMesaj(QStringLiteral("Siparişiniz onaylandı."));
    footer.setTeslimCinsi(QStringLiteral("Kargo ile"));
    footer.setKargoCinsi(QStringLiteral("Alıcı Ödemeli"));
    footer.setSaticiNotu(QString::fromUtf8(saticiNotu));
    return QJsonDocument(footer.toJson()).toJson(QJsonDocument::Compact).toStdString();
}

class HistoryFixture : public ScriptedWindowFixture {
protected:
    void script() override
    {
        // Two balance lines, whose nets of 450 and 200 the totals test depends on.
        answer("BakiyelerVer2", OrderLines({{1, "VK1", 5, 500, 50, 3}, {2, "VK2", 10, 200, 0, 10}}));
        answer("TumSiparislerVer", OrderLines({{1, "VK1", 5, 500, 50, 3}}));
        answer("SiparisAyrintisi2", OrderLines({{1, "VK1", 1, 100, 0, 1}}));
        // The footer is wrapped in a result array. Its salesperson note holds only spaces.
        server.setDefault("SiparisAytintisiDip",
                          testsupport::ScriptedAnswer::Json("{\"result\":[" + FooterJson("Acil", "  ") + "]}"));
        // All three balance-changing calls answer 1.
        for (const char* method : {"BakiyeDuzenle", "BakiyeDegistir", "BakiyeFiyatDegistir"})
            answer(method, "1");
    }

    // Waits until a tab's background load has ended.
    static void waitForLoad(GridTabScreen* tab)
    {
        // The spy is created before isLoading is checked, so a finish in between is still caught.
        // A tab that is not loading passes at once, and a load longer than 30 s fails.
        QSignalSpy finished(tab, &GridTabScreen::loadFinished);
        ASSERT_TRUE(!tab->isLoading() || finished.wait(30000));
    }
};
