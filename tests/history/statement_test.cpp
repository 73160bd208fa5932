// The account statement: running balance, no re-sorting, and the documents
// behind its rows.
#include "historyfixture.h"

#include "history/invoicedetaildialog.h"
#include "history/collectiondetaildialog.h"
#include "history/statement.h"
#include "history/statementtab.h"
#include "support/heldcall.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace {

// Builds an answer shaped like the statement call's result, one row per tuple of type name, debit,
// credit and IDNO. Every other column gets the same fixed value, and BAKIYE is always 0.0 and D a
// blank, so the balances the tests expect do not come from the answer.
DataTable Statement(std::initializer_list<std::tuple<const char*, double, double, int>> rows)
{
    DataTable table = makeTable({{"TARIH", FieldType::WideString}, {"TURADI", FieldType::WideString},
                                 {"EVRAK", FieldType::WideString}, {"BORC", FieldType::Double},
                                 {"ALACAK", FieldType::Double}, {"KUR", FieldType::WideString},
                                 {"BAKIYE", FieldType::Double}, {"D", FieldType::WideString},
                                 {"IDNO", FieldType::Int32}, {"ACIKLAMA", FieldType::WideString}},
                                {});
    for (const auto& [turAdi, borc, alacak, idno] : rows) {
        // The values must stay in the column order declared above, since the loop below appends
        // them by index.
        const QVariantList values{"01.01.2025", QString::fromUtf8(turAdi), "E1", borc, alacak, "TL", 0.0, " ", idno, ""};
        for (int c = 0; c < values.size(); ++c)
            table.column(c).appendValue(values[c]);
    }
    return table;
}

class StatementTest : public HistoryFixture {
protected:
    void script() override
    {
        HistoryFixture::script();
        // Debit 100, then credits 30, 70 and 10. The last type name is in lower case, which the
        // kind test below maps to no document.
        answer("CariEkstreVer", Statement({{"Satış Faturası", 100, 0, 11}, {"Tahsilat", 0, 30, 12},
                                          {"Tediye", 0, 70, 13}, {"fatura", 0, 10, 14}}));
    }
    void opened() override { tab = window->tabScreen<StatementTab>(); }

    // Reads each visible grid row through dataSetRow, so the result follows the grid's order
    // rather than the data set's, as "BAKIYE|D".
    QStringList balances() const
    {
        const ClientDataSet& ekstre = *tab->dataSet();
        QStringList shown;
        for (int r = 0; r < tab->grid()->rowCount(); ++r)
            shown << ekstre.displayText(tab->grid()->dataSetRow(r), ekstre.fieldIndex("BAKIYE")) + "|"
                         + ekstre.displayText(tab->grid()->dataSetRow(r), ekstre.fieldIndex("D"));
        return shown;
    }

    StatementTab* tab = nullptr;
};

} // namespace

TEST_F(StatementTest, RunningBalanceInTheServersOrderThatCannotBeResorted)
{
    tab->activate();
    waitForLoad(tab);
    // Traced: 100−0=100 (B), 100−30=70 (B), 70−70=0 (blank), 0−10=−10 (A). A positive balance is
    // marked B, a negative one A, and zero blank, shown with a decimal comma.
    EXPECT_EQ(balances(), (QStringList{"100,00|B", "70,00|B", "0,00| ", "-10,00|A"}));
    EXPECT_EQ(tab->caption(), "Cari Ekstre");
    DataGrid* grid = tab->grid();
    // The footers hold column sums: debit 100, credit 30+70+10=110.
    EXPECT_EQ(grid->footerText(grid->columnIndex("BORC")), "100,00");
    EXPECT_EQ(grid->footerText(grid->columnIndex("ALACAK")), "110,00");

    // A click on a header sorts nothing.
    QHeaderView* header = grid->view()->horizontalHeader();
    const int borc = grid->columnIndex("BORC");
    // Clicks 10 pixels inside the BORC section. The unchanged list below shows that the row order
    // survived the click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(borc) + 10, header->height() / 2));
    EXPECT_EQ(balances(), (QStringList{"100,00|B", "70,00|B", "0,00| ", "-10,00|A"}));
}

TEST(StatementDocuments, TheTypeNameDecidesWhichWindowOpens)
{
    struct Case {
        const char* turAdi;
        StatementDocument kind;
    };
    // Matching is exact. Lower case ("fatura", "tahsilat"), a trailing space, an empty name and an
    // unknown type all give None.
    const Case cases[] = {
        {"Tahsilat", StatementDocument::Collection}, {"Tediye", StatementDocument::Collection},
        {"Satış Faturası", StatementDocument::Invoice}, {"Fatura", StatementDocument::Invoice},
        {"İade Faturası düzeltme", StatementDocument::Invoice}, {"fatura", StatementDocument::None},
        {"Tahsilat ", StatementDocument::None}, {"tahsilat", StatementDocument::None},
        {"", StatementDocument::None}, {"Virman", StatementDocument::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatementDocumentKind(QString::fromUtf8(c.turAdi)), c.kind) << c.turAdi;
}

TEST_F(StatementTest, ARowOpensTheWindowOfItsDocument)
{
    answer("FaturaGetir", makeTable({{"STOKADI", FieldType::WideString}, {"EVRAKNO", FieldType::WideString},
                                     {"STOKHAR_HAREKETTIPI2", FieldType::WideString}},
                                    {{QStringLiteral("Fren diski"), "SF11", QStringLiteral("Satış Faturası")}}));
    answer("FaturaAltGetir", makeTable({{"TOPLAM", FieldType::Double}, {"TOPLAMINDIRIM", FieldType::Double},
                                        {"MATRAH", FieldType::Double}, {"KDVTUTAR", FieldType::Double},
                                        {"KDVDAHIL", FieldType::Double}},
                                       {{100.0, 10.0, 90.0, 18.0, 108.0}}));
    answer("Tahsilat", makeTable({{"Tarih", FieldType::WideString}, {"Tutar", FieldType::Double}}, {{"01.01.2025", 30.0}}));
    // With this answer both collection rows are expected to show their dialog without a PDF
    // button.
    answer("SanalposSiranoVer", "0");
    tab->activate();
    waitForLoad(tab);

    QStringList opened;
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        if (auto* invoice = qobject_cast<InvoiceDetailDialog*>(modal)) {
            opened << "fatura " + invoice->findChild<QLabel*>("_evrakno")->text() + " "
                          + invoice->findChild<QLabel*>("grandTotalLabel")->text();
        } else if (auto* collection = qobject_cast<CollectionDetailDialog*>(modal)) {
            opened << QStringLiteral("tahsilat PDF %1").arg(collection->pdfButton->isVisible() ? "var" : "yok");
        }
        modal->close();
    });
    // The fourth row's lower-case type opens nothing, so only three entries are expected.
    for (int row = 0; row < 4; ++row) {
        tab->grid()->focusRow(row);
        tab->onShowDocumentTriggered();
        // Each press must finish before the next row is focused, or two requests would overlap.
        ASSERT_TRUE(testsupport::WaitWhileBusy(tab->grid()));
    }
    EXPECT_EQ(opened, (QStringList{"fatura SF11 108,00", "tahsilat PDF yok", "tahsilat PDF yok"}));
    ASSERT_EQ(sent("FaturaGetir").size(), 1u);
    // 11 is the first row's IDNO, and only that row fetched an invoice.
    EXPECT_EQ(sent("FaturaGetir")[0], (QJsonArray{1, 11}));
    // The Tediye row (IDNO 13) goes through the same "Tahsilat" call as the Tahsilat row.
    EXPECT_EQ(sent("Tahsilat")[1], (QJsonArray{13}));
}

TEST_F(StatementTest, TheWindowPaintsWhileADocumentIsOnItsWayAndASecondPressWaitsForIt)
{
    answer("FaturaGetir", makeTable({{"EVRAKNO", FieldType::WideString}}, {{"SF11"}}));
    answer("FaturaAltGetir", makeTable({{"KDVDAHIL", FieldType::Double}}, {{108.0}}));
    tab->activate();
    waitForLoad(tab);
    int opened = 0;
    testsupport::ModalWatcher watcher([&](QWidget* modal) {
        opened += qobject_cast<InvoiceDetailDialog*>(modal) != nullptr;
        modal->close();
    });
    tab->grid()->focusRow(0);
    EXPECT_TRUE(testsupport::RepaintsWhileHeld(server, "FaturaGetir", window.get(), [this] {
        tab->onShowDocumentTriggered();
        // The grid is marked busy as soon as the first press sends its request.
        EXPECT_TRUE(busymark::Mark::isMarked(tab->grid()));
        tab->onShowDocumentTriggered(); // pressed again while the first is on its way
    }));
    ASSERT_TRUE(testsupport::WaitWhileBusy(tab->grid()));
    // The second press during the pending request added neither a dialog nor a request.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sent("FaturaGetir").size(), 1u);
}
