// The dealer's main job through the real main window against the reference
// server: find parts, put them into the basket, send the selected lines.
#include "app/tform1.h"
#include "basket/baskettab.h"
#include "basket/onaysipu.h"
#include "catalogue/stocklisttab.h"
#include "catalogue/stokayarintiU.h"
#include "history/ayrinti_siparisu.h"
#include "history/ordertotals.h"
#include "history/previousorderstab.h"
#include "platform/dataset/clientdataset.h"
#include "platform/format/formatfloat.h"
#include "platform/grid/datagrid.h"
#include "platform/os/processend.h"
#include "platform/os/waits.h"
#include "platform/widgets/wholenumberbox.h"
#include "server/proxim.h"
#include "support/modalwatcher.h"
#include "support/named.h"
#include "support/referenceserver.h"
#include "support/scriptedmessages.h"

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

namespace {

using testsupport::Named;

constexpr const char* kMachine = "ORDERTEST01";
constexpr int kLimitMs = 30000;

class OrderEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        processend::SetHandler([](int) {});
        waits::SetHandler([](int) {});
        SetCurrentLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
        server.registerMachine(kMachine, "BAYI");
        window = std::make_unique<TForm1>();
        Session& session = window->session();
        session.bagc().setHostName("127.0.0.1");
        session.bagc().setPort(QString::number(server.port()));
        {
            TServerMethods1Client proxy(session.bagc());
            const auto record = proxy.BuyukGetir(kMachine);
            ASSERT_TRUE(record && record->Varmi());
            session.sbilgi().Kopyala(*record);
        }
        session.bagc().close();
        window->ApplyUserTypeRules(session.sbilgi().MusteriTipi());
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

    // A proxy of its own, beside the window's, to read what the server holds.
    template <class Call>
    auto ask(Call call)
    {
        dsclient::DSConnection connection;
        connection.setHostName("127.0.0.1");
        connection.setPort(QString::number(server.port()));
        TServerMethods1Client proxy(connection);
        return call(proxy, window->session().sbilgi().CARINO());
    }
    static std::unique_ptr<ClientDataSet> Rows(DataTable table)
    {
        auto rows = std::make_unique<ClientDataSet>();
        rows->setData(std::move(table));
        return rows;
    }

    void search(const QString& text)
    {
        auto* araedit = Named<QLineEdit>(window.get(), "araedit");
        araedit->setText(text);
        QSignalSpy finished(stock, &StockListTab::searchFinished);
        QTest::keyClick(araedit, Qt::Key_Return);
        ASSERT_TRUE(finished.wait(kLimitMs));
    }

    // Double-clicks a row of a grid and answers the add-to-basket dialog with
    // the quantity typed and Enter.
    void addWithDoubleClick(DataGrid* grid, int viewRow, const QString& quantity)
    {
        bool answered = false;
        testsupport::ModalWatcher watcher([&](QWidget* modal) {
            if (auto* dialog = qobject_cast<Tstokayarinti*>(modal)) {
                dialog->adet->findChild<QLineEdit*>()->setText(quantity);
                QTest::keyClick(dialog->adet, Qt::Key_Return);
                answered = true;
            }
        });
        const QPoint cell = grid->view()->visualRect(grid->view()->model()->index(viewRow, grid->columnIndex("BARKOD"))).center();
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, {}, cell);
        QTimer::singleShot(0, [grid, cell] { QTest::mouseDClick(grid->view()->viewport(), Qt::LeftButton, {}, cell); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answered && !QApplication::activeModalWidget(); }, kLimitMs))
            << "the add-to-basket dialog was not answered";
        for (const auto& shown : messages.shown())
            ADD_FAILURE() << "message: " << shown.text.toStdString();
    }

    testsupport::ReferenceServer server;
    ScriptedMessages messages;
    std::unique_ptr<TForm1> window;
    StockListTab* stock = nullptr;
    BasketTab* basket = nullptr;
};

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
    auto held = Rows(ask([](TServerMethods1Client& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("STOKNO").asInteger(), first);
    EXPECT_EQ(held->fieldByName("MIKTAR").asFloat(), 3.0);
    EXPECT_EQ(basket->caption(), "1=Sepet");
    EXPECT_EQ(messages.count(), 0);

    // The same item again opens its basket line: the line changes, no second line.
    addWithDoubleClick(stockGrid, 0, "4");
    held = Rows(ask([](TServerMethods1Client& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("MIKTAR").asFloat(), 4.0);

    addWithDoubleClick(stockGrid, 1, "2");
    EXPECT_EQ(basket->caption(), "2=Sepet");

    // In the basket: the second line is taken out of the order.
    basket->activate();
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

    // The kinds, a company, a message, "Gönder", "Evet".
    Named<QGroupBox>(window.get(), "boxkargo")->findChildren<QRadioButton*>().first()->click();
    Named<QComboBox>(window.get(), "kargocombo")->setCurrentIndex(1);
    const QString message = QStringLiteral("Öğleden önce teslim, şoföre uğrayın");
    Named<QPlainTextEdit>(window.get(), "aciklamagir")->setPlainText(message);
    const int ordersBefore = Rows(ask([](TServerMethods1Client& p, qint32 c) { return p.OncekiSiparisler(c); }))->recordCount();
    testsupport::ModalWatcher watcher([](QWidget* modal) {
        if (auto* confirmation = qobject_cast<TONAYSIP*>(modal))
            confirmation->Evet->click();
    });
    QTimer::singleShot(0, [this] { basket->page()->findChild<QPushButton*>("Button1")->click(); });
    QTRY_VERIFY_WITH_TIMEOUT(messages.count() > 0, kLimitMs);
    EXPECT_EQ(messages.last().text, "Siparişiniz Gönderildi !");

    auto orders = Rows(ask([](TServerMethods1Client& p, qint32 c) { return p.OncekiSiparisler(c); }));
    ASSERT_EQ(orders->recordCount(), ordersBefore + 1);
    const int idno = int(orders->fieldByName("IDNO").asInteger()); // newest first
    auto lines = Rows(ask([idno](TServerMethods1Client& p, qint32 c) { return p.SiparisAyrintisi2(c, idno); }));
    ASSERT_EQ(lines->recordCount(), 1);
    EXPECT_EQ(lines->fieldByName("STOKNO").asInteger(), first);
    EXPECT_EQ(lines->fieldByName("MIKTAR").asFloat(), 4.0);
    const auto footer = ask([idno](TServerMethods1Client& p, qint32 c) { return p.SiparisAytintisiDip(c, idno); });
    ASSERT_TRUE(footer.has_value());
    EXPECT_EQ(footer->SizinMesaj(), message);

    // The basket holds the line that was not selected, and shows it.
    held = Rows(ask([](TServerMethods1Client& p, qint32 carino) { return p.SepetVer2(carino); }));
    ASSERT_EQ(held->recordCount(), 1);
    EXPECT_EQ(held->fieldByName("STOKNO").asInteger(), second);
    EXPECT_EQ(basket->caption(), "1=Sepet");
    EXPECT_TRUE(Named<QPlainTextEdit>(window.get(), "aciklamagir")->toPlainText().isEmpty());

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
        if (auto* window = qobject_cast<Tayrinti_siparis*>(modal)) {
            shownLines = window->dataSet()->recordCount();
            shownMessage = window->findChild<QPlainTextEdit*>("_sizin")->toPlainText();
            shownTotal = window->findChild<QLabel*>("geneltoplaml")->text();
            window->close();
        }
    });
    previous->S1Click();
    EXPECT_EQ(shownLines, 1);
    EXPECT_EQ(shownMessage, message);
    EXPECT_EQ(shownTotal, FormatFloat(kGrandTotalFormat, ComputeOrderTotals(*lines).genel));
    EXPECT_NE(shownTotal, "00,00");
}
