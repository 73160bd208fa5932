/*
 * Tests start-up against the StartupTest fixture, whose start() logs in as a named user and can
 * take a handler for the salesperson's customer choice. env.ends records process-end codes. The
 * tests check what each user type sees after login: the window title, the connection, the login
 * record, the visible controls and the callback channel settings. They then check the header
 * filled in once the home content arrives. Further tests check that choosing a customer changes
 * only the customer fields of the login record, and that cancelling either start-up dialog ends
 * the process with code 0.
 */
#include "startupfixture.h"

TEST_F(StartupTest, DealerGetsTheDesignDefaultsTheHeaderAndTheChannel)
{
    // The third argument minimises the window during start-up, so a later check can see it come
    // back maximised.
    start(QStringLiteral("BAYI"), {}, [this] { form->setWindowState(Qt::WindowMinimized); });
    ASSERT_TRUE(loginShown);
    EXPECT_TRUE(env.ends.isEmpty());
    EXPECT_EQ(form->windowTitle(), "Velkora B2B Programı");
    // The host of the distributor's own site (the test points it at the server).
    EXPECT_EQ(testsupport::Named<QAction>(form.get(), "webSiteEntry")->text(), "127.0.0.1");
    // Host and port both point at the test server, with the port compared as text.
    EXPECT_EQ(form->session().connection().hostName(), "127.0.0.1");
    EXPECT_EQ(form->session().connection().port(), QString::number(env.server.port()));
    EXPECT_EQ(form->session().loginRecord().BILGISAYARID(), LoginEnvironment::kMachineId);
    EXPECT_EQ(form->session().loginRecord().MusteriTipi(), 0);
    // isVisibleTo(form) judges visibility relative to the form. The result therefore holds even
    // while the window itself is minimised.
    EXPECT_FALSE(testsupport::Named<QPushButton>(form.get(), "changeCustomerButton")->isVisibleTo(form.get()));
    EXPECT_FALSE(testsupport::Named<QAction>(form.get(), "reportsEntry")->isVisible());
    EXPECT_TRUE(campaignTabVisible());

    // The channel is registered without waiting for the home content.
    ASSERT_NE(form->callbackChannel(), nullptr);
    EXPECT_EQ(form->callbackChannel()->settings().channelName, "Morvilo");
    EXPECT_EQ(form->callbackChannel()->settings().managerId, "MorviloId");
    EXPECT_EQ(form->callbackChannel()->settings().port, QString::number(env.server.port()));

    // Typing and Enter search at once.
    EXPECT_EQ(form->focusWidget(), testsupport::Named<QLineEdit>(form.get(), "searchBox"));

    // The three header captions are filled in only once the home content has loaded.
    ASSERT_TRUE(waitForHomeContent());
    const TSonucBilgisi& record = form->session().loginRecord();
    EXPECT_EQ(testsupport::Named<QLabel>(form.get(), "userCaption")->text(), "BAYI");
    EXPECT_EQ(testsupport::Named<QLabel>(form.get(), "customerCaption")->text(), record.CariAdi());
    EXPECT_FALSE(record.CariAdi().isEmpty());
    // The salesperson caption joins the name, phone and mail as name + " Telefonu: " + phone + "
    // email: " + mail.
    EXPECT_EQ(testsupport::Named<QLabel>(form.get(), "salespersonCaption")->text(), record.SaticiAdi() + " Telefonu: " + record.SaticiTelefon()
                                           + " email: " + record.SaticiMail());
    // Minimised during start-up, back maximised once the home content is in.
    EXPECT_FALSE(form->windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);

    // A server notification reloads the header.
    testsupport::Named<QLabel>(form.get(), "userCaption")->clear();
    // Notifications are sent on polls 0, 50, 100 and so on, because the callback channel may not
    // be registered yet. The wait ends once a reload has written "BAYI" back into the cleared
    // caption.
    int polls = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (polls++ % 50 == 0)
                env.server.notify(); // again until the channel stands
            return testsupport::Named<QLabel>(form.get(), "userCaption")->text() == "BAYI";
        },
        kLimitMs));
}

TEST_F(StartupTest, UserTypesShowWhatTheirRulesAllow)
{
    // Each case lists the expected visibility of the change-customer button, the reports entry and
    // the campaign tab for one login name.
    struct Case {
        const char* user;
        bool customerButton;
        bool reports;
        bool campaignTab;
    };
    const Case cases[] = {
        {"SATICI", true, true, true}, {"SATICI2", true, true, true}, {"BAYI3", false, false, true},
        {"BAYI4", false, false, false},
    };
    // Each iteration runs a new start with chooseFirstCustomer answering any customer choice.
    // Waiting for the home content at the end keeps a load from still running when the next case
    // starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        start(QString::fromLatin1(c.user), &StartupTest::chooseFirstCustomer);
        ASSERT_TRUE(env.ends.isEmpty());
        EXPECT_EQ(testsupport::Named<QPushButton>(form.get(), "changeCustomerButton")->isVisibleTo(form.get()), c.customerButton);
        EXPECT_EQ(testsupport::Named<QAction>(form.get(), "reportsEntry")->isVisible(), c.reports);
        EXPECT_EQ(campaignTabVisible(), c.campaignTab);
        ASSERT_TRUE(waitForHomeContent());
    }
}

TEST_F(StartupTest, SalespersonsChoiceChangesOnlyTheCustomerFields)
{
    start(QStringLiteral("SATICI"), &StartupTest::chooseFirstCustomer);
    ASSERT_TRUE(env.ends.isEmpty());
    const TSonucBilgisi& after = form->session().loginRecord();
    EXPECT_EQ(after.MusteriTipi(), 1);
    EXPECT_GT(after.CARINO(), 0);
    EXPECT_NE(after.CARINO(), atSelection.CARINO());
    EXPECT_FALSE(after.CariAdi().isEmpty());

    // Starting from the record as it stood at the customer choice and copying in only CARINO,
    // carikod and CariAdi, equality proves no other field changed.
    TSonucBilgisi expected = atSelection;
    expected.setCARINO(after.CARINO());
    expected.setcarikod(after.carikod());
    expected.setCariAdi(after.CariAdi());
    EXPECT_TRUE(after == expected);

    ASSERT_TRUE(waitForHomeContent());
    EXPECT_EQ(testsupport::Named<QLabel>(form.get(), "customerCaption")->text(), after.CariAdi());
}

TEST_F(StartupTest, AnotherCustomerFromTheMainWindowRefreshesTheHeader)
{
    start(QStringLiteral("SATICI"), &StartupTest::chooseFirstCustomer);
    ASSERT_TRUE(waitForHomeContent());
    const TSonucBilgisi first = form->session().loginRecord();
    testsupport::Named<QTabWidget>(form.get(), "pageControl")->setCurrentIndex(2);

    // An ASSERT inside this lambda returns only from the lambda. An empty search with Return lists
    // the customers, and the second row is chosen so that the new customer differs from the first.
    ModalWatcher watcher([&](QWidget* modal) {
        auto* window = qobject_cast<CustomerChoiceDialog*>(modal);
        ASSERT_NE(window, nullptr);
        window->searchBox->clear();
        QTest::keyClick(window->searchBox, Qt::Key_Return);
        ASSERT_TRUE(testsupport::WaitUntil([window] { return !window->isBusy(); }));
        DataGrid* grid = window->customerGrid;
        ASSERT_GT(grid->rowCount(), 1);
        grid->focusRow(grid->dataSetRow(1));
        window->onChooseClicked();
    });
    // The checks below run after the click returns, by which time the watcher has handled the
    // modal choice.
    QTest::mouseClick(testsupport::Named<QPushButton>(form.get(), "changeCustomerButton"), Qt::LeftButton);

    const TSonucBilgisi& now = form->session().loginRecord();
    EXPECT_NE(now.CARINO(), first.CARINO());
    TSonucBilgisi expected = first;
    expected.setCARINO(now.CARINO());
    expected.setcarikod(now.carikod());
    expected.setCariAdi(now.CariAdi());
    EXPECT_TRUE(now == expected);
    EXPECT_EQ(testsupport::Named<QLabel>(form.get(), "customerCaption")->text(), now.CariAdi());
    // Changing customer returns to the first tab and resets the stock list caption to a count of
    // 0.
    EXPECT_EQ(testsupport::Named<QTabWidget>(form.get(), "pageControl")->currentIndex(), 0);
    EXPECT_EQ(form->tabScreen<StockListTab>()->caption(), "0=Stok Listesi");

    // The basket shown now is the new customer's.
    auto* basket = form->tabScreen<BasketTab>();
    const ClientDataSet& sepet = *basket->dataSet();
    // The basket reloads asynchronously, so the test waits until it is neither busy nor inactive
    // before comparing the caption with its record count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !basket->isBusy() && sepet.isActive(); }, kLimitMs));
    EXPECT_EQ(basket->caption(), QStringLiteral("%1=Sepet").arg(sepet.recordCount()));
    const int carino = sepet.fieldIndex("CARINO");
    // Every basket row must carry the new CARINO. An empty basket passes trivially.
    for (int row = 0; row < sepet.recordCount(); ++row)
        EXPECT_EQ(sepet.value(row, carino).toInt(), now.CARINO());
}

TEST_F(StartupTest, EveryCancelledStartEndsTheProcessWithoutTheMainWindow)
{
    // Closing the customer selection of a salesperson, and "Vazgeç" in the login.
    start(QStringLiteral("SATICI"), [](CustomerChoiceDialog& window) { window.reject(); });
    ASSERT_FALSE(env.ends.isEmpty());
    // Comparing the count of zeros with the size requires every recorded end code to be 0.
    EXPECT_EQ(env.ends.count(0), env.ends.size());
    EXPECT_EQ(form->callbackChannel(), nullptr);
    EXPECT_FALSE(testsupport::Named<QPushButton>(form.get(), "changeCustomerButton")->isVisibleTo(form.get()));

    // The old window is destroyed before a new one is built for the login-cancel case, and the
    // recorded ends are cleared so only this case's codes count.
    env.ends.clear();
    form.reset();
    form = std::make_unique<MainWindow>();
    ModalWatcher watcher([](QWidget* modal) {
        if (auto* login = qobject_cast<LoginDialog*>(modal))
            QTest::mouseClick(login->cancelButton, Qt::LeftButton);
    });
    form->startUp();
    ASSERT_FALSE(env.ends.isEmpty());
    EXPECT_EQ(env.ends.count(0), env.ends.size());
    // The window is never shown when the login is cancelled, and no callback channel is created.
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->callbackChannel(), nullptr);
}
