// The dealer's main job by keyboard alone: every key goes to whatever has the
// focus, as a person's would; no control is clicked or set by the test.
#include "startupfixture.h"

#include "basket/orderconfirmationdialog.h"
#include "basket/addtobasketdialog.h"
#include "server/servermethodsclient.h"
#include "support/modalwatcher.h"
#include "support/scriptedmessages.h"

#include <QAccessible>
#include <QComboBox>
#include <QRadioButton>

namespace {

QString focusName()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() + " (" + w->metaObject()->className() + ")" : QStringLiteral("nothing");
}

void press(int key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no focus for key " << key;
    QTest::keyClick(focused, Qt::Key(key), modifiers);
}

void type(const QString& text)
{
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr) << "no focus to type " << text.toStdString();
    QTest::keyClicks(focused, text);
}

// Tab until `reached` holds for the focused control; false after `most`
// presses, with the way the focus went.
template <class Reached>
::testing::AssertionResult tabTo(Reached reached, int most = 25)
{
    QStringList way;
    for (int i = 0; i <= most; ++i) {
        QWidget* w = QApplication::focusWidget();
        if (w && reached(w))
            return ::testing::AssertionSuccess();
        way << focusName();
        if (i < most)
            press(Qt::Key_Tab);
    }
    return ::testing::AssertionFailure() << "not reached by Tab: " << way.join(" → ").toStdString();
}

// The value of a field on the first row; a missing field fails the test.
QVariant first(const DataTable& table, const char* field)
{
    const int column = table.indexOf(field);
    EXPECT_GE(column, 0) << "no field " << field;
    return column < 0 || table.rowCount() == 0 ? QVariant() : table.column(column).value(0);
}

// What a screen reader says a control is called.
QString spokenName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

bool isNamed(QWidget* w, const char* name)
{
    return w->objectName() == QLatin1String(name);
}

} // namespace

TEST_F(StartupTest, TheMainJobByKeyboardAlone)
{
    ScriptedMessages messages;
    env.registerThisMachine(QStringLiteral("BAYI"));
    form = std::make_unique<MainWindow>();
    loaded = std::make_unique<QSignalSpy>(form.get(), &MainWindow::homeContentLoaded);
    {
        ModalWatcher watcher([&](QWidget* modal) {
            if (qobject_cast<LoginDialog*>(modal)) {
                modal->activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }, kLimitMs));
                type("BAYI");
                press(Qt::Key_Tab);
                type("1234");
                press(Qt::Key_Return);
            }
        });
        form->startUp();
    }
    ASSERT_TRUE(waitForHomeContent());
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != nullptr; }, kLimitMs));
    auto* stock = form->tabScreen<StockListTab>();

    // Search: the search box has the focus.
    ASSERT_EQ(focusName(), "searchBox (QLineEdit)");
    QSignalSpy searched(stock, &StockListTab::searchFinished);
    type("fren");
    press(Qt::Key_Return);
    ASSERT_TRUE(searched.wait(kLimitMs));

    // Into the list by Tab, every stop on the way named for a screen reader;
    // the second row, Enter opens it; the quantity and Enter add it.
    QStringList unnamed;
    ASSERT_TRUE(tabTo([&](QWidget* w) {
        if (w->objectName().isEmpty() || spokenName(w).isEmpty())
            unnamed << focusName();
        return stock->grid()->isAncestorOf(w);
    }));
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(", ").toStdString();
    press(Qt::Key_Down);
    const int row = stock->grid()->focusedRow();
    const int stokno = stock->dataSet()->value(row, stock->dataSet()->fieldIndex("STOK_STOKNO")).toInt();
    const double price = stock->dataSet()->value(row, stock->dataSet()->fieldIndex("FIYAT")).toDouble();
    const double rate = stock->dataSet()->value(row, stock->dataSet()->fieldIndex("IND1")).toDouble();
    // Escape closes the add-to-basket window without adding.
    bool escaped = false;
    {
        ModalWatcher watcher([&](QWidget* modal) {
            if (qobject_cast<AddToBasketDialog*>(modal)) {
                modal->activateWindow();
                EXPECT_TRUE(QTest::qWaitFor([&] { return modal->isAncestorOf(QApplication::focusWidget()); }, kLimitMs));
                press(Qt::Key_Escape);
                escaped = true;
            }
        });
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return escaped && !QApplication::activeModalWidget(); }, kLimitMs));
    }
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stock->grid()->isAncestorOf(QApplication::focusWidget()); }, kLimitMs));
    EXPECT_EQ(form->tabScreen<BasketTab>()->caption(), "0=Sepet");

    bool added = false;
    {
        ModalWatcher watcher([&](QWidget* modal) {
            if (qobject_cast<AddToBasketDialog*>(modal)) {
                modal->activateWindow();
                EXPECT_TRUE(QTest::qWaitFor([&] { return modal->isAncestorOf(QApplication::focusWidget()); }, kLimitMs));
                EXPECT_TRUE(focusName().startsWith("quantityBox")) << focusName().toStdString();
                press(Qt::Key_A, Qt::ControlModifier);
                type("3");
                press(Qt::Key_Return);
                added = true;
            }
        });
        press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return added && !QApplication::activeModalWidget(); }, kLimitMs));
    }
    auto* basket = form->tabScreen<BasketTab>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return basket->caption() == "1=Sepet"; }, kLimitMs)) << basket->caption().toStdString();
    // A screen reader says the badge in words.
    auto* tabs = testsupport::Named<QTabWidget>(form.get(), "pageControl");
    EXPECT_EQ(tabs->tabBar()->accessibleTabName(tabs->indexOf(basket->page())), "Sepet, 1 kalem");

    // Ctrl+Tab reaches the basket (the main window is active again).
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isAncestorOf(QApplication::focusWidget()); }, kLimitMs));
    EXPECT_TRUE(stock->grid()->isAncestorOf(QApplication::focusWidget())) << focusName().toStdString();
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return basket->isActive() && !basket->isBusy() && basket->grid()->rowCount() == 1; },
                                kLimitMs));

    // Tab goes through the basket page in the order its controls stand.
    QStringList way;
    for (int i = 0; i < 12; ++i) {
        way << QApplication::focusWidget()->objectName();
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(way.join(' ').toStdString(),
              "basketGridView selectAllButton clearSelectionButton quickOrderButton quoteButton deliveryBox_1 cargoBox_1 cargoCompanyBox messageEdit sendButton exportButton "
              "generalMenuButton");
    ASSERT_TRUE(tabTo([&](QWidget* w) { return basket->grid()->isAncestorOf(w); }));

    // A cargo kind (arrow keys in its group), a cargo company, "Gönder".
    ASSERT_TRUE(tabTo([](QWidget* w) { return qobject_cast<QRadioButton*>(w) && w->parentWidget() &&
                                              isNamed(w->parentWidget(), "cargoBox"); }));
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo([](QWidget* w) { return isNamed(w, "cargoCompanyBox"); }));
    // The companies of the kind come from the server: the dealer waits for them.
    auto* company = testsupport::Named<QComboBox>(form.get(), "cargoCompanyBox");
    ASSERT_TRUE(QTest::qWaitFor([&] { return company->count() > 1; }, kLimitMs));
    press(Qt::Key_Down); // the list's empty first line
    press(Qt::Key_Down);
    EXPECT_EQ(company->currentIndex(), 1);
    const QString chosenCompany = company->currentText();
    EXPECT_FALSE(chosenCompany.isEmpty());
    ASSERT_TRUE(tabTo([](QWidget* w) { return isNamed(w, "sendButton"); }));

    const auto connection = form->session().connection().clone();
    ServerMethodsClient probe(*connection);
    const int ordersBefore = probe.OncekiSiparisler(form->session().loginRecord().CARINO()).rowCount();
    bool confirmed = false;
    {
        ModalWatcher watcher([&](QWidget* modal) {
            if (qobject_cast<OrderConfirmationDialog*>(modal)) {
                modal->activateWindow();
                EXPECT_TRUE(QTest::qWaitFor([&] { return modal->isAncestorOf(QApplication::focusWidget()); }, kLimitMs));
                EXPECT_EQ(focusName(), "yesButton (QPushButton)");
                press(Qt::Key_Return);
                confirmed = true;
            }
        });
        press(Qt::Key_Space);
        ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed && messages.count() > 0; }, kLimitMs))
            << "confirmed " << confirmed << ", messages: " << messages.count() << " "
            << (messages.count() ? messages.last().text.toStdString() : std::string());
    }
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");

    // What reached the server: one order of the item, three pieces at the listed terms.
    const DataTable orders = probe.OncekiSiparisler(form->session().loginRecord().CARINO());
    ASSERT_EQ(orders.rowCount(), ordersBefore + 1);
    const int idno = first(orders, "IDNO").toInt();
    const DataTable lines = probe.SiparisAyrintisi2(form->session().loginRecord().CARINO(), idno);
    ASSERT_EQ(lines.rowCount(), 1);
    EXPECT_EQ(first(lines, "STOKNO").toInt(), stokno);
    EXPECT_EQ(first(lines, "MIKTAR").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(first(lines, "BIRIMFIYAT").toDouble(), price);
    EXPECT_DOUBLE_EQ(first(lines, "INDIRIMORANI1").toDouble(), rate);
}
