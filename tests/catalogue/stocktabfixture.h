#pragma once

// A shown main window whose stock tab searches a server on loopback, with
// messages answered by script and the reconnect waits cut short.

#include "app/mainwindow.h"
#include "support/named.h"
#include "catalogue/stocklisttab.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/datagrid.h"
#include "platform/os/processend.h"
#include "platform/os/waits.h"
#include "server/records.h"
#include "support/scriptedmessages.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

class StockTabFixture : public ::testing::Test {
protected:
    void openWindow(int port)
    {
        processend::SetHandler([](int) {});
        waits::SetHandler([](int) {});
        SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        window = std::make_unique<MainWindow>();
        window->session().connection().setHostName(QStringLiteral("127.0.0.1"));
        window->session().connection().setPort(QString::number(port));
        window->session().loginRecord().setADI(QStringLiteral("BAYI"));
        window->session().loginRecord().setCARINO(1);
        window->session().loginRecord().setMusteriTipi(0);
        window->setWindowState(Qt::WindowNoState);
        window->resize(1300, 800);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        tab = window->tabScreen<StockListTab>();
        searchBox = testsupport::Named<QLineEdit>(window.get(), "searchBox");
    }

    void TearDown() override
    {
        if (tab)
            QTRY_VERIFY_WITH_TIMEOUT(!tab->isSearching(), 30000);
        window.reset();
        waits::SetHandler({});
        processend::SetHandler({});
        SetCurrentLocale(QLocale::system());
    }

    // Types the text into the search box key by key, as the user would; Turkish
    // letters arrive as key events carrying the letter, as a keyboard sends them.
    void type(const QString& text)
    {
        for (QChar ch : text) {
            const int key = ch.unicode() < 128 ? QChar(ch).toUpper().unicode() : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::KeyAction::Click, searchBox, Qt::Key(key), QString(ch), Qt::NoModifier);
        }
    }
    void pressEnter() { QTest::keyClick(searchBox, Qt::Key_Return); }

    // Presses Enter and waits until the search has ended.
    void search(const QString& text)
    {
        searchBox->clear();
        type(text);
        pressEnter();
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isSearching(), 30000);
    }

    QString caption() const
    {
        return testsupport::Named<QTabWidget>(window.get(), "pageControl")->tabText(testsupport::Named<QTabWidget>(window.get(), "pageControl")->indexOf(tab->page()));
    }

    ScriptedMessages messages;
    std::unique_ptr<MainWindow> window;
    StockListTab* tab = nullptr;
    QLineEdit* searchBox = nullptr;
};
