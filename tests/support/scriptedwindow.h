#pragma once

// A shown main window whose screens talk to a scripted server, with messages
// answered by script, the reconnect waits cut short and money in the Turkish
// form. The login record is a dealer's (customer 1, user 5) unless changed.

#include "app/mainwindow.h"
#include "platform/dsclient/tablecodec.h"
#include "platform/format/formatfloat.h"
#include "platform/os/processend.h"
#include "platform/os/waits.h"
#include "support/named.h"
#include "support/recordingserver.h"
#include "support/sampletables.h"
#include "support/scriptedmessages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline std::string ResultOf(const DataTable& table)
{
    return "{\"result\":[" + dsclient::encodeTable(table) + "]}";
}

inline std::string ResultOf(const char* json)
{
    return std::string("{\"result\":[") + json + "]}";
}

class ScriptedWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        processend::SetHandler([](int) {});
        waits::SetHandler([](int) {});
        SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        script();
        window = std::make_unique<MainWindow>();
        window->session().connection().setHostName(QStringLiteral("127.0.0.1"));
        window->session().connection().setPort(QString::number(server.port()));
        TSonucBilgisi& loginRecord = window->session().loginRecord();
        loginRecord.setADI(QStringLiteral("BAYI"));
        loginRecord.setCariAdi(QStringLiteral("Yıldız Motor"));
        loginRecord.setCARINO(1);
        loginRecord.setSirano(5);
        loginRecord.setMusteriTipi(0);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1300, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        opened();
    }

    void TearDown() override
    {
        window.reset();
        waits::SetHandler({});
        processend::SetHandler({});
        SetCurrentLocale(QLocale::system());
    }

    // The answers of the server, set before the window is made.
    virtual void script() {}
    // After the window is shown.
    virtual void opened() {}

    void answer(const char* method, const DataTable& table)
    {
        server.setDefault(method, testsupport::ScriptedAnswer::Json(ResultOf(table)));
    }
    void answer(const char* method, const char* json)
    {
        server.setDefault(method, testsupport::ScriptedAnswer::Json(ResultOf(json)));
    }

    template <class T>
    T* named(const char* name) const
    {
        return testsupport::Named<T>(window.get(), name);
    }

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
    std::unique_ptr<MainWindow> window;
};
