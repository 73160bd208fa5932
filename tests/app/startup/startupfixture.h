/*
 * A Google Test fixture that starts the main window for one user and answers the modal dialogs
 * that start-up opens. start registers the user's machine, builds a fresh MainWindow, attaches a
 * spy to homeContentLoaded and installs a ModalWatcher before calling startUp. The watcher fills
 * in and submits the login dialog, and it records the session's login record when the customer
 * choice dialog appears. Tests then wait through waitForHomeContent and read loginShown and
 * atSelection.
 */
#pragma once

// The main window's start-up against the reference server, with the login
// window (and the customer selection of a salesperson) driven by the test.

#include "app/mainwindow.h"
#include "basket/baskettab.h"
#include "catalogue/stocklisttab.h"
#include "platform/dataset/clientdataset.h"
#include "support/named.h"
#include "login/logindialog.h"
#include "platform/grid/datagrid.h"
#include "platform/dsclient/callbackchannel.h"
#include "platform/dsclient/dsconnection.h"
#include "sales/customerchoicedialog.h"
#include "server/records.h"
#include "server/deployment.h"
#include "support/loginenvironment.h"
#include "support/workers.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using testsupport::LoginEnvironment;
using testsupport::ModalWatcher;

// Upper bound in milliseconds for waitForHomeContent, so a start-up that never finishes fails
// after 60 s instead of hanging.
inline constexpr int kLimitMs = 60000;

class StartupTest : public ::testing::Test {
protected:
    using CustomerStep = std::function<void(CustomerChoiceDialog&)>;

    // Runs startUp for `user`; `onCustomers` answers the customer selection.
    void start(const QString& user, CustomerStep onCustomers = {}, std::function<void()> beforeLogin = {})
    {
        env.registerThisMachine(user);
        form = std::make_unique<MainWindow>();
        // The spy is created before startUp so that a homeContentLoaded emitted during start-up is
        // still counted.
        loaded = std::make_unique<QSignalSpy>(form.get(), &MainWindow::homeContentLoaded);
        // The lambda captures start's parameters by reference, so they stay valid only while start
        // is running.
        ModalWatcher watcher([&](QWidget* modal) {
            if (auto* login = qobject_cast<LoginDialog*>(modal)) {
                // Runs while the login dialog is up and before its fields are filled, so a test
                // can change the environment at that point.
                if (beforeLogin)
                    beforeLogin();
                loginShown = true;
                login->userNameBox->setText(user);
                login->passwordBox->setText(QStringLiteral("1234"));
                QTest::mouseClick(login->loginButton, Qt::LeftButton);
            } else if (auto* customers = qobject_cast<CustomerChoiceDialog*>(modal)) {
                // Copies the login record at the moment the customer choice opens, before
                // onCustomers acts on the dialog.
                atSelection = form->session().loginRecord();
                if (onCustomers)
                    onCustomers(*customers);
            }
        });
        form->startUp();
    }

    // Lists every customer and chooses the first one.
    static void chooseFirstCustomer(CustomerChoiceDialog& window)
    {
        window.searchBox->clear();
        // Return with an emptied search box asks for every customer; the wait then lets the search
        // finish before the grid is read.
        QTest::keyClick(window.searchBox, Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitUntil([&window] { return !window.isBusy(); }));
        DataGrid* grid = window.customerGrid;
        ASSERT_GT(grid->rowCount(), 0);
        // Grid row 0 is mapped to its data-set row before it is focused, and onChooseClicked then
        // takes the focused customer.
        grid->focusRow(grid->dataSetRow(0));
        window.onChooseClicked();
    }

    // Returns false if homeContentLoaded has not been emitted within kLimitMs.
    bool waitForHomeContent() { return QTest::qWaitFor([&] { return loaded->count() > 0; }, kLimitMs); }

    bool campaignTabVisible() const
    {
        // The campaign tab is found by object name among pageControl's descendants, and its
        // visibility is read through its index.
        return testsupport::Named<QTabWidget>(form.get(), "pageControl")->isTabVisible(testsupport::Named<QTabWidget>(form.get(), "pageControl")->indexOf(
            testsupport::Named<QTabWidget>(form.get(), "pageControl")->findChild<QWidget*>(QStringLiteral("campaignProductsTab"))));
    }

    LoginEnvironment env;
    std::unique_ptr<MainWindow> form;
    std::unique_ptr<QSignalSpy> loaded;
    bool loginShown = false;
    TSonucBilgisi atSelection;
};

