#pragma once

// A shown main window whose basket tab talks to a scripted server: a basket
// of four lines (two selected), two delivery kinds, two cargo kinds with
// their companies, an overdue warning. Messages are answered by script and
// the reconnect waits cut short.

#include "app/tform1.h"
#include "basket/baskettab.h"
#include "basket/orderpanel.h"
#include "catalogue/stocklisttab.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dsclient/tablecodec.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/datagrid.h"
#include "platform/os/processend.h"
#include "platform/os/waits.h"
#include "support/named.h"
#include "support/recordingserver.h"
#include "support/sampletables.h"
#include "support/scriptedmessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

struct BasketRow {
    int sec, sirano, stokno;
    const char* barkod;
    const char* stokadi;
    double miktar, tutar, indirim, vergi, net;
};

inline DataTable BasketTable(std::initializer_list<BasketRow> rows)
{
    DataTable table = makeTable({{"SEC", FieldType::Int32}, {"VERILISTARIHI", FieldType::WideString},
                                 {"SIRANO", FieldType::Int32}, {"STOKNO", FieldType::Int32},
                                 {"BARKOD", FieldType::WideString}, {"STOKADI", FieldType::WideString},
                                 {"MIKTAR", FieldType::Double}, {"BIRIMFIYAT", FieldType::Double},
                                 {"TUTAR", FieldType::Double}, {"INDIRIMYAZI", FieldType::WideString},
                                 {"INDIRIMORANI1", FieldType::Double}, {"INDIRIMTUTAR", FieldType::Double},
                                 {"NETBIRIMFIYAT", FieldType::Double}, {"KDV", FieldType::Double},
                                 {"VERGITUTARI", FieldType::Double}, {"NETTUTAR", FieldType::Double},
                                 {"VEREN", FieldType::WideString}, {"DURUM", FieldType::Int32}},
                                {});
    for (const BasketRow& r : rows) {
        const QVariantList values{r.sec, "12.12.2026", r.sirano, r.stokno, QString::fromUtf8(r.barkod),
                                  QString::fromUtf8(r.stokadi), r.miktar, r.tutar / r.miktar, r.tutar, "",
                                  0.0, r.indirim, r.net / r.miktar, 18.0, r.vergi, r.net, "BAYI", 1};
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
    }
    return table;
}

// The basket of the edge cases of the totals: two selected lines and two that
// are not, whose amounts must never count.
inline DataTable FourLines()
{
    return BasketTable({{1, 11, 101, "VK100811", "Fren balatası", 1, 100.0, 10.0, 16.2, 90.0},
                        {1, 12, 102, "VK101625", "Fren diski", 1, 50.25, 0.0, 9.1, 50.25},
                        {0, 13, 103, "VK102014", "Yağ filtresi", 3, 999.0, 99.0, 99.0, 900.0},
                        {0, 14, 104, "VK100549", "Hava filtresi", 2, 20.0, 0.0, 3.6, 20.0}});
}

inline std::string ResultOf(const DataTable& table)
{
    return "{\"result\":[" + dsclient::encodeTable(table) + "]}";
}

inline std::string ResultOf(const char* json)
{
    return std::string("{\"result\":[") + json + "]}";
}

class BasketFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        processend::SetHandler([](int) {});
        waits::SetHandler([](int) {});
        SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        using testsupport::ScriptedAnswer;
        setBasket(FourLines());
        server.setDefault("TeslimVer", ScriptedAnswer::Json(ResultOf(makeTable(
            {{"ID", FieldType::Int32}, {"ADI", FieldType::WideString}},
            {{1, QStringLiteral("Kargo ile")}, {2, QStringLiteral("Servis Aracı ile")}}))));
        server.setDefault("KargoVer", ScriptedAnswer::Json(ResultOf(makeTable(
            {{"ID", FieldType::Int32}, {"ADI", FieldType::WideString}},
            {{1, QStringLiteral("Alıcı Ödemeli")}, {2, QStringLiteral("Gönderici Ödemeli")}}))));
        server.setDefault("KargolarVer", ScriptedAnswer::Json(ResultOf(makeTable(
            {{"SIRANO", FieldType::Int32}, {"ADI", FieldType::WideString}, {"UYARI", FieldType::WideString}},
            {{7, QStringLiteral("Yurtiçi Kargo"), QStringLiteral("17:00'a kadar çıkar.")},
             {8, QStringLiteral("Aras Kargo"), QString()}}))));
        server.setDefault("CariVadeGunGecmismiBul",
                          ScriptedAnswer::Json(ResultOf("\"Vadesi geçmiş bakiyeniz bulunmaktadır.\"")));
        server.setDefault("SepetSecimGuncelle", ScriptedAnswer::Json("{\"result\":[]}"));
        server.setDefault("SiparisKaydet", ScriptedAnswer::Json(ResultOf("true")));
        for (const char* method : {"SepetSatirSil", "SepetHepsiniSil", "SepetEkle2", "SepetGuncelle2"})
            server.setDefault(method, ScriptedAnswer::Json(ResultOf("1")));

        window = std::make_unique<TForm1>();
        window->session().bagc().setHostName(QStringLiteral("127.0.0.1"));
        window->session().bagc().setPort(QString::number(server.port()));
        TSonucBilgisi& sbilgi = window->session().sbilgi();
        sbilgi.setADI(QStringLiteral("BAYI"));
        sbilgi.setCariAdi(QStringLiteral("Yıldız Motor"));
        sbilgi.setCARINO(1);
        sbilgi.setSirano(5);
        sbilgi.setMusteriTipi(0);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1300, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        basket = window->tabScreen<BasketTab>();
        order = basket->orderPanel();
    }

    void TearDown() override
    {
        window.reset();
        waits::SetHandler({});
        processend::SetHandler({});
        SetCurrentLocale(QLocale::system());
    }

    void setBasket(const DataTable& table)
    {
        server.setDefault("SepetVer2", testsupport::ScriptedAnswer::Json(ResultOf(table)));
    }

    // Shows the basket tab (its show handler loads it) and waits for the
    // overdue check, which runs beside the load.
    void showBasket()
    {
        QSignalSpy warned(basket, &BasketTab::overdueWarningShown);
        basket->activate();
        ASSERT_TRUE(warned.count() > 0 || warned.wait(30000));
    }

    template <class T>
    T* named(const char* name) const
    {
        return testsupport::Named<T>(window.get(), name);
    }

    QString caption() const { return basket->caption(); }

    // The parameters of every call of one method, as the server received them.
    std::vector<QJsonArray> sent(const char* method) const
    {
        std::vector<QJsonArray> calls;
        for (const auto& request : server.requests(method))
            calls.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(request.body))
                                .object()
                                .value(QStringLiteral("_parameters"))
                                .toArray());
        return calls;
    }

    testsupport::RecordingServer server;
    ScriptedMessages messages;
    std::unique_ptr<TForm1> window;
    BasketTab* basket = nullptr;
    OrderPanel* order = nullptr;
};
