#pragma once

// The main window against a scripted server whose home content is empty until
// a test scripts it: no scrolling text, no banners, no advertisements, an
// empty badge table, no announcements and empty product lists.

#include "content/homecontent.h"
#include "server/customerrecords.h"
#include "support/pictures.h"
#include "support/scriptedwindow.h"
#include "support/workers.h"

#include <QSignalSpy>
#include <QTabWidget>

// {"result":[size, base64]}: the answer of a banner method.
inline std::string BannerAnswer(qint64 size, const QByteArray& bytes)
{
    return "{\"result\":[" + std::to_string(size) + ",\"" + bytes.toBase64().toStdString() + "\"]}";
}

// The badge table: one row per (basket, new, campaign, announcements, balance).
inline DataTable BadgeTable(std::initializer_list<std::tuple<int, int, int, int, double>> rows)
{
    DataTable table = makeTable({{"SEPET", FieldType::Int32}, {"YENI", FieldType::Int32},
                                 {"KAMPANYA", FieldType::Int32}, {"DUYURU", FieldType::Int32},
                                 {"BAKIYE", FieldType::Double}},
                                {});
    for (const auto& [sepet, yeni, kampanya, duyuru, bakiye] : rows) {
        const QVariantList values{sepet, yeni, kampanya, duyuru, bakiye};
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
    }
    return table;
}

// An announcement or advertisement entry; the picture as hexadecimal text.
inline TAcilisEkran Entry(const char* baslik, const char* arama, const QString& resim = {})
{
    TAcilisEkran entry;
    entry.setBaslik(QString::fromUtf8(baslik));
    entry.setArama(QString::fromUtf8(arama));
    entry.setResim(resim);
    return entry;
}

inline QString HexPicture(const char* format = "JPG")
{
    return QString::fromLatin1(testsupport::EncodedPicture(format, QSize(60, 40)).toHex().toUpper());
}

inline std::string EntriesAnswer(const QList<TAcilisEkran>& entries)
{
    TAcilisEkranlariki all;
    all.setEkranlar(entries);
    return ResultOf(QJsonDocument(all.toJson()).toJson(QJsonDocument::Compact).constData());
}

class HomeFixture : public ScriptedWindowFixture {
protected:
    void script() override
    {
        answer("KayanYaziGetir", "\"\"");
        for (const char* method : {"BannerResimVer", "BannerResimVer2", "BannerResimVer3"})
            server.setDefault(method, testsupport::ScriptedAnswer::Json(BannerAnswer(0, {})));
        answer("AcilisReklamAdet", "0");
        answer("BalonGetir", BadgeTable({}));
        server.setDefault("AcilisEkranlarVer2", testsupport::ScriptedAnswer::Json(EntriesAnswer({})));
        scriptContent();
    }
    void TearDown() override
    {
        testsupport::WaitForWorkers();
        ScriptedWindowFixture::TearDown();
    }

    // The test's own answers, set before the window is made.
    virtual void scriptContent() {}

    HomeContent* home() const { return window->homeContent(); }

    QString tabText(const char* page) const
    {
        auto* tabs = named<QTabWidget>("pageControl");
        return tabs->tabText(tabs->indexOf(named<QWidget>(page)));
    }

    // Runs one full load and waits until it has ended.
    void loadHome()
    {
        QSignalSpy finished(home(), &HomeContent::loadFinished);
        home()->load();
        ASSERT_TRUE(finished.wait(30000));
    }
};
