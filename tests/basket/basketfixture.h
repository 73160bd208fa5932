/*
 * Provides the scripted server and window that the basket and order tests share. script()
 * registers a default answer for each server method, and the basket answer is built from
 * BasketTable rows. opened() stores the basket tab and its order panel once the window exists.
 * setBasket only changes what the next SepetVer2 load returns, so tests follow it with showBasket
 * or reloadBasket. Each waiting helper creates its signal spies before it starts the work, and
 * settle() polls isBusy, so a test calls these after every action whose result it checks.
 */
#pragma once

// The main window against a scripted server whose basket holds four lines
// (two selected), with two delivery kinds, two cargo kinds with their
// companies and an overdue warning.

#include "basket/baskettab.h"
#include "basket/orderpanel.h"
#include "catalogue/stocklisttab.h"
#include "platform/dataset/clientdataset.h"
#include "platform/grid/datagrid.h"
#include "support/scriptedwindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>

// One basket line, in the order the test tables list it; BasketTable derives the unit prices from
// it and fills the remaining columns with fixed values.
struct BasketRow {
    int sec, sirano, stokno;
    const char* barkod;
    const char* stokadi;
    double miktar, tutar, indirim, vergi, net;
};

// Builds a SepetVer2 result with a fixed set of 24 columns and one row per BasketRow; an empty
// list gives the columns with no rows, which the tests use as an empty basket.
inline DataTable BasketTable(std::initializer_list<BasketRow> rows)
{
    DataTable table = makeTable({{"SEC", FieldType::Int32}, {"VERILISTARIHI", FieldType::WideString},
                                 {"SIRANO", FieldType::Int32}, {"STOKNO", FieldType::Int32},
                                 {"BARKOD", FieldType::WideString}, {"STOKADI", FieldType::WideString},
                                 {"MIKTAR", FieldType::Double}, {"BIRIMFIYAT", FieldType::Double},
                                 {"TUTAR", FieldType::Double}, {"INDIRIMYAZI", FieldType::WideString},
                                 {"INDIRIMORANI1", FieldType::Double}, {"INDIRIMORANI2", FieldType::Double},
                                 {"INDIRIMORANI3", FieldType::Double}, {"INDIRIMORANI4", FieldType::Double},
                                 {"INDIRIMTUTAR", FieldType::Double},
                                 {"NETBIRIMFIYAT", FieldType::Double}, {"KDV", FieldType::Double},
                                 {"VERGITUTARI", FieldType::Double}, {"NETTUTAR", FieldType::Double},
                                 {"VEREN", FieldType::WideString}, {"DURUM", FieldType::Int32},
                                 {"MARKA", FieldType::WideString}, {"MODEL", FieldType::WideString},
                                 {"FINISHKOD", FieldType::WideString}},
                                {});
    // Values are appended by position, so the list below must keep the column order of makeTable
    // above; a new column needs a value at the same index.
    for (const BasketRow& r : rows) {
        // BIRIMFIYAT and NETBIRIMFIYAT are amounts per unit: for VK102014, 999 / 3 gives 333 and
        // 900 / 3 gives 300. FINISHKOD is F followed by STOKNO, for example F101.
        const QVariantList values{r.sec, "12.12.2026", r.sirano, r.stokno, QString::fromUtf8(r.barkod),
                                  QString::fromUtf8(r.stokadi), r.miktar, r.tutar / r.miktar, r.tutar, "",
                                  0.0, 0.0, 0.0, 0.0, r.indirim, r.net / r.miktar, 18.0, r.vergi, r.net, "BAYI", 1,
                                  "ARDEN", "Genel", QStringLiteral("F%1").arg(r.stokno)};
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
    }
    return table;
}

// The basket of the edge cases of the totals: two selected lines and two that
// are not, whose amounts must never count.
inline DataTable FourLines()
{
    // Counting the two selected lines: total 100 + 50.25 = 150.25, discount 10, subtotal 140.25,
    // VAT 16.2 + 9.1 = 25.3, grand total 165.55. The unselected lines appear only in footer sums,
    // such as the net total of 1,060.25.
    return BasketTable({{1, 11, 101, "VK100811", "Fren balatası", 1, 100.0, 10.0, 16.2, 90.0},
                        {1, 12, 102, "VK101625", "Fren diski", 1, 50.25, 0.0, 9.1, 50.25},
                        {0, 13, 103, "VK102014", "Yağ filtresi", 3, 999.0, 99.0, 99.0, 900.0},
                        {0, 14, 104, "VK100549", "Hava filtresi", 2, 20.0, 0.0, 3.6, 20.0}});
}

class BasketFixture : public ScriptedWindowFixture {
protected:
    // Runs before the window opens and sets a default answer for each server method; tests later
    // replace single methods through setDefault or setBasket.
    void script() override
    {
        using testsupport::ScriptedAnswer;
        setBasket(FourLines());
        server.setDefault("TeslimVer", ScriptedAnswer::Json(ResultOf(makeTable(
            {{"ID", FieldType::Int32}, {"ADI", FieldType::WideString}},
            {{1, QStringLiteral("Kargo ile")}, {2, QStringLiteral("Servis Aracı ile")}}))));
        server.setDefault("KargoVer", ScriptedAnswer::Json(ResultOf(makeTable(
            {{"ID", FieldType::Int32}, {"ADI", FieldType::WideString}},
            {{1, QStringLiteral("Alıcı Ödemeli")}, {2, QStringLiteral("Gönderici Ödemeli")}}))));
        // Two companies, one with a UYARI note and one with an empty note, so the tests can check
        // both states of the note label.
        server.setDefault("KargolarVer", ScriptedAnswer::Json(ResultOf(makeTable(
            {{"SIRANO", FieldType::Int32}, {"ADI", FieldType::WideString}, {"UYARI", FieldType::WideString}},
            {{7, QStringLiteral("Yurtiçi Kargo"), QStringLiteral("17:00'a kadar çıkar.")},
             {8, QStringLiteral("Aras Kargo"), QString()}}))));
        server.setDefault("CariVadeGunGecmismiBul",
                          ScriptedAnswer::Json(ResultOf("\"Vadesi geçmiş bakiyeniz bulunmaktadır.\"")));
        server.setDefault("SepetSecimGuncelle", ScriptedAnswer::Json("{\"result\":[]}"));
        server.setDefault("SiparisKaydet", ScriptedAnswer::Json(ResultOf("true")));
        server.setDefault("SiparisKaydetOnayli", ScriptedAnswer::Json(ResultOf("321")));
        server.setDefault("SepetMiktarEkle", ScriptedAnswer::Json(ResultOf("1")));
        // Each of these four methods answers 1 unless a test replaces it.
        for (const char* method : {"SepetSatirSil", "SepetHepsiniSil", "SepetEkle2", "SepetGuncelle2"})
            server.setDefault(method, ScriptedAnswer::Json(ResultOf("1")));
    }

    // Both pointers stay null until the window has opened, and every helper below dereferences
    // them.
    void opened() override
    {
        basket = window->tabScreen<BasketTab>();
        order = basket->orderPanel();
    }

    void setBasket(const DataTable& table)
    {
        // Replaces the default answer only; the basket on screen changes at the next load.
        server.setDefault("SepetVer2", testsupport::ScriptedAnswer::Json(ResultOf(table)));
    }

    // Shows the basket tab (its show handler loads it) and waits for the
    // overdue check, which runs beside the load.
    void showBasket()
    {
        // The spies exist before activate, so signals sent during activation are counted. The
        // count check covers a signal that has already been sent, where wait alone would time out.
        QSignalSpy warned(basket, &BasketTab::overdueWarningShown);
        QSignalSpy kinds(order, &OrderPanel::kindsLoaded);
        basket->activate();
        // A failing ASSERT here returns only from this helper, not from the calling test.
        ASSERT_TRUE(warned.count() > 0 || warned.wait(30000));
        ASSERT_TRUE(kinds.count() > 0 || kinds.wait(30000));
        settle();
    }

    // Loads the basket again and waits for it.
    void reloadBasket()
    {
        basket->loadBasket();
        settle();
    }

    // Loads the delivery and cargo kinds again and waits for them.
    void reloadKinds()
    {
        QSignalSpy kinds(order, &OrderPanel::kindsLoaded);
        order->loadDeliveryAndCargoKinds();
        ASSERT_TRUE(kinds.wait(30000));
    }

    // Clicks a cargo kind and waits for its companies.
    void chooseCargoKind(QAbstractButton* kind)
    {
        QSignalSpy companies(order, &OrderPanel::companiesLoaded);
        kind->click();
        ASSERT_TRUE(companies.wait(30000));
    }

    // Waits until the basket's loads and changes have ended.
    void settle()
    {
        // Polls for up to 30 seconds while running the event loop, so queued server answers are
        // handled in the meantime.
        QTRY_VERIFY_WITH_TIMEOUT(!basket->isBusy(), 30000);
    }

    QString caption() const { return basket->caption(); }

    BasketTab* basket = nullptr;
    OrderPanel* order = nullptr;
};
