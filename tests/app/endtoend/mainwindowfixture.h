#pragma once

// The dealer's real main window against the reference server, with helpers
// to search, answer the add-to-basket dialog and read what the server holds.
#include "app/mainwindow.h"
#include "basket/baskettab.h"
#include "basket/orderpanel.h"
#include "basket/orderconfirmationdialog.h"
#include "catalogue/stocklisttab.h"
#include "basket/addtobasketdialog.h"
#include "history/orderdetaildialog.h"
#include "history/ordertotals.h"
#include "history/previousorderstab.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/datagrid.h"
#include "platform/os/processend.h"
#include "platform/os/waits.h"
#include "platform/widgets/wholenumberbox.h"
#include "server/servermethodsclient.h"
#include "support/modalwatcher.h"
#include "support/named.h"
#include "support/referencelogin.h"
#include "support/scriptedmessages.h"
#include "support/workers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using testsupport::Named;

constexpr int kLimitMs = 30000;

// The real main window of a dealer (or of the account user() names) against
// the reference server.
class MainWindowFixture : public ::testing::Test {
protected:
    // The account the window logs in as, and the test's machine bound to it.
    virtual QString user() const { return QStringLiteral("BAYI"); }
    QString machine() const { return testsupport::TestMachine(user()); }
    // After the login, before the window is shown: a salesperson chooses here.
    virtual void loggedIn(Session&) {}

    void SetUp() override
    {
        processend::SetHandler([](int) {});
        waits::SetHandler([](int) {});
        SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        openWindow();
    }

    // A main window logged in as the dealer, shown; as a restarted client
    // when one was open before.
    void openWindow()
    {
        window.reset();
        window = std::make_unique<MainWindow>();
        Session& session = window->session();
        session.connection().setHostName("127.0.0.1");
        session.connection().setPort(QString::number(server.port()));
        testsupport::LogIn(session, server, user());
        loggedIn(session);
        window->applyUserTypeRules(session.loginRecord().MusteriTipi());
        window->setWindowState(Qt::WindowNoState);
        window->resize(1300, 860);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), kLimitMs));
        stock = window->tabScreen<StockListTab>();
        basket = window->tabScreen<BasketTab>();
    }
    void TearDown() override
    {
        window.reset();
        waits::SetHandler({});
        processend::SetHandler({});
        SetCurrentLocale(QLocale::system());
    }

    // A proxy of its own, beside the window's, to read what the server holds:
    // a clone of the window's connection, in the window's login session.
    template <class Call>
    auto ask(Call call)
    {
        const auto connection = window->session().connection().clone();
        ServerMethodsClient proxy(*connection);
        return call(proxy, window->session().loginRecord().CARINO());
    }
    static std::unique_ptr<ClientDataSet> Rows(DataTable table)
    {
        auto rows = std::make_unique<ClientDataSet>();
        rows->setData(std::move(table));
        return rows;
    }

    void search(const QString& text)
    {
        auto* searchBox = Named<QLineEdit>(window.get(), "searchBox");
        searchBox->setText(text);
        QSignalSpy finished(stock, &StockListTab::searchFinished);
        QTest::keyClick(searchBox, Qt::Key_Return);
        ASSERT_TRUE(finished.wait(kLimitMs));
    }

    // The previous-orders tab shown, its row of order `idno` focused.
    void showPreviousOrders(int idno)
    {
        auto* previous = window->tabScreen<PreviousOrdersTab>();
        QSignalSpy loaded(previous, &GridTabScreen::loadFinished);
        previous->activate();
        ASSERT_TRUE(loaded.wait(kLimitMs));
        ASSERT_TRUE(previous->dataSet()->locate("IDNO", idno));
        previous->grid()->focusRow(previous->dataSet()->currentRow());
    }

    // Double-clicks a row of a grid and answers the add-to-basket dialog with
    // the quantity typed and Enter.
    // Waits until the basket's loads and changes have ended.
    void settleBasket()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !basket->isBusy(); }, kLimitMs)) << "the basket did not settle";
    }

    // Shows the basket tab and waits for its lines, its warning and the kinds.
    void showBasketTab()
    {
        basket->activate();
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return !basket->isBusy() &&
                   !basket->orderPanel()->findChild<QGroupBox*>(QStringLiteral("cargoBox"))->findChildren<QRadioButton*>().isEmpty();
        }, kLimitMs)) << "the basket tab did not load";
    }

    // Chooses the first cargo kind and, once its companies are in, the first company.
    void chooseFirstCargo()
    {
        QSignalSpy companies(basket->orderPanel(), &OrderPanel::companiesLoaded);
        basket->orderPanel()->findChild<QGroupBox*>(QStringLiteral("cargoBox"))->findChildren<QRadioButton*>().first()->click();
        EXPECT_TRUE(companies.wait(kLimitMs)) << "no cargo companies";
        basket->orderPanel()->findChild<QComboBox*>(QStringLiteral("cargoCompanyBox"))->setCurrentIndex(1);
    }

    void addWithDoubleClick(DataGrid* grid, int viewRow, const QString& quantity)
    {
        bool answered = false;
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<AddToBasketDialog*>(modal)) {
                dialog->quantityBox->findChild<QLineEdit*>()->setText(quantity);
                QTest::keyClick(dialog->quantityBox, Qt::Key_Return);
                answered = true;
            }
        });
        const QPoint cell = grid->view()->visualRect(grid->view()->model()->index(viewRow, grid->columnIndex("BARKOD"))).center();
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cell);
        QTimer::singleShot(0, [grid, cell] { QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cell); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, kLimitMs))
            << "the add-to-basket dialog was not answered";
        settleBasket();
        for (const auto& shown : messages.shown())
            ADD_FAILURE() << "message: " << shown.text.toStdString();
    }

    testsupport::ReferenceServer server;
    ScriptedMessages messages;
    std::unique_ptr<MainWindow> window;
    StockListTab* stock = nullptr;
    BasketTab* basket = nullptr;
};

