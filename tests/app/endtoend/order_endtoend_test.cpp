// The dealer's main job through the real main window against the reference
// server: find parts, put them into the basket, send the selected lines.
#include "mainwindowfixture.h"

#include "basket/orderpanel.h"
#include "support/recordingserver.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

class OrderEndToEnd : public MainWindowFixture {};

} // namespace

TEST_F(OrderEndToEnd, FindAddAndSendTheSelectedLines)
{
    search("fren");
    DataGrid* stockGrid = stock->grid();
    ASSERT_GE(stockGrid->rowCount(), 2);
    const ClientDataSet& stok = *stock->dataSet();
    const int stokNoField = stok.fieldIndex("STOK_STOKNO");
    const int first = stok.value(stockGrid->dataSetRow(0), stokNoField).toInt();
    const int second = stok.value(stockGrid->dataSetRow(1), stokNoField).toInt();

    addWithDoubleClick(stockGrid, 0, "3");
    auto held = Rows(ask([](ServerMethodsClient& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("STOKNO").asInteger(), first);
    EXPECT_EQ(held->fieldByName("MIKTAR").asFloat(), 3.0);
    EXPECT_EQ(basket->caption(), "1=Sepet");
    EXPECT_EQ(messages.count(), 0);

    // The same item again opens its basket line: the line changes, no second line.
    addWithDoubleClick(stockGrid, 0, "4");
    held = Rows(ask([](ServerMethodsClient& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("MIKTAR").asFloat(), 4.0);

    addWithDoubleClick(stockGrid, 1, "2");
    EXPECT_EQ(basket->caption(), "2=Sepet");

    // In the basket: the second line is taken out of the order.
    QSignalSpy kindsLoaded(basket->orderPanel(), &OrderPanel::kindsLoaded);
    basket->activate();
    ASSERT_TRUE(kindsLoaded.count() > 0 || kindsLoaded.wait(kLimitMs));
    settleBasket();
    DataGrid* basketGrid = basket->grid();
    ASSERT_EQ(basketGrid->rowCount(), 2);
    const ClientDataSet& sepet = *basket->dataSet();
    int secondRow = -1;
    for (int r = 0; r < basketGrid->rowCount(); ++r)
        if (sepet.value(basketGrid->dataSetRow(r), sepet.fieldIndex("STOKNO")).toInt() == second)
            secondRow = r;
    ASSERT_GE(secondRow, 0);
    const QPoint selection =
        basketGrid->view()->visualRect(basketGrid->view()->model()->index(secondRow, basketGrid->columnIndex("SEC"))).center();
    QTest::mouseClick(basketGrid->view()->viewport(), Qt::LeftButton, {}, selection);
    QTest::mouseDClick(basketGrid->view()->viewport(), Qt::LeftButton, {}, selection);
    settleBasket();

    // The kinds, a company, a message, "Gönder", "yesButton".
    QSignalSpy companiesLoaded(basket->orderPanel(), &OrderPanel::companiesLoaded);
    Named<QGroupBox>(window.get(), "cargoBox")->findChildren<QRadioButton*>().first()->click();
    ASSERT_TRUE(companiesLoaded.wait(kLimitMs));
    Named<QComboBox>(window.get(), "cargoCompanyBox")->setCurrentIndex(1);
    const QString message = QStringLiteral("Öğleden önce teslim, şoföre uğrayın");
    Named<QPlainTextEdit>(window.get(), "messageEdit")->setPlainText(message);
    const int ordersBefore = Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); }))->recordCount();
    testsupport::ModalWatcher watcher([](QWidget* modal) {
        if (auto* confirmation = qobject_cast<OrderConfirmationDialog*>(modal))
            confirmation->yesButton->click();
    });
    QTimer::singleShot(0, [this] { basket->page()->findChild<QPushButton*>("sendButton")->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(messages.count() > 0, kLimitMs);
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");
    settleBasket();

    auto orders = Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); }));
    ASSERT_EQ(orders->recordCount(), ordersBefore + 1);
    const int idno = int(orders->fieldByName("IDNO").asInteger()); // newest first
    auto lines = Rows(ask([idno](ServerMethodsClient& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); }));
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_EQ(lines->fieldByName("STOKNO").asInteger(), first);
    EXPECT_EQ(lines->fieldByName("MIKTAR").asFloat(), 4.0);
    const auto footer = ask([idno](ServerMethodsClient& p, qint32 c) { return p.SiparisAytintisiDip(c, idno); });
    ASSERT_TRUE(footer.has_value());
    EXPECT_EQ(footer->SizinMesaj(), message);

    // The basket holds the line that was not selected, and shows it.
    held = Rows(ask([](ServerMethodsClient& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("STOKNO").asInteger(), second);
    EXPECT_EQ(basket->caption(), "1=Sepet");
    EXPECT_TRUE(Named<QPlainTextEdit>(window.get(), "messageEdit")->toPlainText().isEmpty());

    // The order heads "Önceki Siparişler"; its detail shows the line, the message and the totals.
    auto* previous = window->tabScreen<PreviousOrdersTab>();
    QSignalSpy loaded(previous, &GridTabScreen::loadFinished);
    previous->activate();
    ASSERT_TRUE(loaded.wait(kLimitMs));
    const ClientDataSet& onceki = *previous->dataSet();
    int orderRow = -1;
    for (int r = 0; r < onceki.recordCount(); ++r)
        if (onceki.value(r, onceki.fieldIndex("IDNO")).toInt() == idno)
            orderRow = r;
    ASSERT_GE(orderRow, 0);
    previous->grid()->focusRow(orderRow);
    QString shownMessage, shownTotal;
    int shownLines = -1;
    testsupport::ModalWatcher detail([&](QWidget* modal) {
        if (auto* window = qobject_cast<OrderDetailDialog*>(modal)) {
            shownLines = window->dataSet()->recordCount();
            shownMessage = window->findChild<QPlainTextEdit*>("_sizin")->toPlainText();
            shownTotal = window->findChild<QLabel*>("grandTotalLabel")->text();
            window->close();
        }
    });
    previous->onShowOrderTriggered();
    ASSERT_TRUE(testsupport::WaitWhileBusy(previous->grid()));
    EXPECT_EQ(shownLines, 1);
    EXPECT_EQ(shownMessage, message);
    // The lines' net plus each line's own VAT, added here on their own.
    double net = 0, vat = 0;
    for (int r = 0; r < lines->recordCount(); ++r) {
        net += lines->value(r, lines->fieldIndex("NETTUTAR")).toDouble();
        vat += lines->value(r, lines->fieldIndex("VERGITUTARI")).toDouble();
    }
    EXPECT_EQ(shownTotal, FormatFloat(kGrandTotalFormat, RoundTwoDecimals(net + vat)));
    EXPECT_NE(shownTotal, "00,00");
}

namespace {

// The dealer's basket with the first item of a search, the kinds and a company chosen.
class ConfirmedOrderEndToEnd : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ask([this](ServerMethodsClient& p, qint32) { return p.SepetHepsiniSil(CopyLoginRecord(window->session().loginRecord())); });
        search("fren");
        first = int(stock->dataSet()->value(stock->grid()->dataSetRow(0), stock->dataSet()->fieldIndex("STOK_STOKNO")).toInt());
        second = int(stock->dataSet()->value(stock->grid()->dataSetRow(1), stock->dataSet()->fieldIndex("STOK_STOKNO")).toInt());
        addWithDoubleClick(stock->grid(), 0, "2");
        showBasketTab();
        chooseFirstCargo();
        ordersBefore = orders();
    }

    int orders()
    {
        return Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); }))->recordCount();
    }

    // "Gönder"; each confirmation is handed to `confirm`, which answers it;
    // returns when the send has ended (or was turned down).
    void send(const std::function<void(OrderConfirmationDialog&)>& confirm)
    {
        QSignalSpy finished(basket->orderPanel(), &OrderPanel::orderSendFinished);
        bool declined = false;
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* confirmation = qobject_cast<OrderConfirmationDialog*>(modal)) {
                confirm(*confirmation);
                declined = declined || !confirmation->isVisible() && confirmation->result() == QDialog::Rejected;
            }
        });
        QTimer::singleShot(0, [this] { basket->page()->findChild<QPushButton*>("sendButton")->click(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return !finished.isEmpty() || declined; }, kLimitMs));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !QApplication::activeModalWidget(); }, kLimitMs));
        settleBasket();
    }

    int first = 0, second = 0, ordersBefore = 0;
};

} // namespace

// A line a salesperson adds while the dealer reads "Sipariş Onay" is not
// ordered unseen: "yesButton" finds the basket changed and asks again with the
// words "Sepetiniz değişti".
TEST_F(ConfirmedOrderEndToEnd, ALineAddedWhileTheDealerConfirmsIsShownBeforeItIsOrdered)
{
    Session salesperson;
    salesperson.connection().setHostName("127.0.0.1");
    salesperson.connection().setPort(QString::number(server.port()));
    testsupport::LogIn(salesperson, server, "SATICI2");
    salesperson.chooseCustomer(window->session().loginRecord().CARINO(), {}, {});

    QStringList summaries;
    QList<bool> notices;
    send([&](OrderConfirmationDialog& confirmation) {
        summaries << confirmation.summary();
        notices << confirmation.basketChangedNotice->isVisibleTo(&confirmation);
        if (summaries.size() == 1) {
            // Meanwhile, on the salesperson's machine.
            ServerMethodsClient proxy(salesperson.connection());
            ASSERT_EQ(proxy.SepetEkle2(CopyLoginRecord(salesperson.loginRecord()), salesperson.loginRecord().CARINO(), second,
                                       "", "Parça", 3, 20, 0, 0, salesperson.loginRecord().Sirano(), 0, 0, 0, 0),
                      1);
            confirmation.yesButton->click();
        } else {
            confirmation.noButton->click();
        }
    });
    ASSERT_EQ(summaries.size(), 2);
    EXPECT_EQ(notices, (QList<bool>{false, true}));
    EXPECT_TRUE(summaries[0].contains("Kalem    : 1"));
    EXPECT_TRUE(summaries[1].contains("Kalem    : 2"));
    EXPECT_EQ(orders(), ordersBefore) << "nothing was ordered unseen";
    EXPECT_EQ(Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.SepetVer2(c); }))->recordCount(), 2);

    // Seen and confirmed, both lines go.
    send([](OrderConfirmationDialog& confirmation) { confirmation.yesButton->click(); });
    ASSERT_EQ(orders(), ordersBefore + 1);
    const int idno = int(Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.OncekiSiparisler(c); }))
                             ->fieldByName("IDNO")
                             .asInteger());
    auto lines = Rows(ask([idno](ServerMethodsClient& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); }));
    EXPECT_EQ(lines->recordCount(), 2);
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");
}

// The answer to the send is lost on the way back although the server stored
// the order: the same send with its key finds that out, the dealer reads that
// the order was sent, and there is one order.
TEST_F(ConfirmedOrderEndToEnd, AnOrderWhoseAnswerIsLostIsReportedAsSentAndStoredOnce)
{
    testsupport::RecordingServer between;
    between.forwardTo(server.port());
    between.enqueue("SiparisKaydetOnayli", testsupport::ScriptedAnswer::ForwardedButLost());
    window->session().connection().setPort(QString::number(between.port()));

    messages.clear();
    send([](OrderConfirmationDialog& confirmation) { confirmation.yesButton->click(); });
    EXPECT_EQ(messages.texts(), QStringList{"Siparişiniz Gönderildi !"});
    const auto sends = between.requests("SiparisKaydetOnayli");
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(sends[0].body)).object().value("_parameters").toArray().at(8),
              QJsonDocument::fromJson(QByteArray::fromStdString(sends[1].body)).object().value("_parameters").toArray().at(8))
        << "the second try carries the first one's key";
    EXPECT_EQ(orders(), ordersBefore + 1) << "stored once";
    EXPECT_EQ(Rows(ask([](ServerMethodsClient& p, qint32 c) { return p.SepetVer2(c); }))->recordCount(), 0);
}
