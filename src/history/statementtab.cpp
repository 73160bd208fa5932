/*
 * Shows the customer's account statement, fetched with the customer number from CariEkstreVer,
 * with sums of debit and credit in the footer. Before the grid is restored from a load, the
 * running balance and side letter are filled into the dataset and float formats are set. Sorting
 * is off so the balance reads in the server's row order. A double click or "Hareket İncele" opens
 * the invoice or collection detail chosen from the row's type name.
 */
#include "history/statementtab.h"

#include "frame/datasetutils.h"
#include "history/invoicedetaildialog.h"
#include "history/collectiondetaildialog.h"
#include "history/statement.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/namedmenu.h"
#include "server/servermethodsclient.h"

#include <QTableView>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;
// Per-column alignments used in the last entry of each statement row.
constexpr int kLeft = Qt::AlignLeft;
constexpr int kRight = Qt::AlignRight;
constexpr int kCentre = Qt::AlignHCenter;

// BAKIYE and D come from the server and are then overwritten locally by ComputeRunningBalance.
const ColumnRow kStatement[] = {
    {"CARINO", "", kHidden, 1, DisplayKind::Text, 0, WidthLayout::Both, kLeft},
    {"TARIH", "Tarih", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kLeft},
    {"TURADI", "Tür Adı", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kLeft},
    {"EVRAK", "Evrak No", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kLeft},
    {"BORC", "Borç", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kRight},
    {"ALACAK", "Alacak", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kRight},
    {"KUR", "Kur", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kLeft},
    {"BAKIYE", "Bakiye", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kRight},
    {"D", "", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kCentre},
    {"IDNO", "", kHidden, 1, DisplayKind::Text, 0, WidthLayout::Both, kLeft},
    {"ACIKLAMA", "Açıklama", kShown, 1, DisplayKind::Text, 0, WidthLayout::Both, kLeft},
};

} // namespace

StatementTab::StatementTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : GridTabScreen(context, info, parent)
{
    GridOptions options;
    options.sorting = false; // the running balance follows the server's order
    options.headerHeight = 40;
    options.rowHeight = 40;
    options.showFooter = true;
    // Only BORC and ALACAK are summed; the balance column gets no footer.
    setUpGrid(QStringLiteral("statementGrid"), QStringLiteral("EKSTRE"), MakeColumnTable(kStatement), options,
              {{QStringLiteral("BORC"), FooterSummary::Kind::Sum}, {QStringLiteral("ALACAK"), FooterSummary::Kind::Sum}});
    grid()->view()->setObjectName(QStringLiteral("statementGridView"));
    connect(grid(), &DataGrid::rowDoubleClicked, this, &StatementTab::onGridDoubleClicked);
    createContextMenu(QStringLiteral("statementMenu"))
        ->addEntry(QStringLiteral("showDocumentEntry"), QStringLiteral("Hareket İncele"), [this] { onShowDocumentTriggered(); });

    GridLoad load;
    load.countCaption = false; // this tab's caption carries no count
    load.fetch = [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        return proxy.CariEkstreVer(bilgi.CARINO());
    };
    // The balance follows whatever the dataset holds, also after a failure.
    load.beforeRestore = [this](bool) {
        // The balance is filled first and the formats applied afterwards, over the dataset as it
        // now stands.
        ComputeRunningBalance(*dataSet());
        SetFloatDisplayFormats(*dataSet());
    };
    setLoad(std::move(load));
}

void StatementTab::onGridDoubleClicked()
{
    onShowDocumentTriggered();
}

void StatementTab::onShowDocumentTriggered()
{
    const std::optional<QVariant> turAdi = focusedValue(QStringLiteral("TURADI"));
    const std::optional<QVariant> idno = focusedValue(QStringLiteral("IDNO"));
    // Both fields must exist on the focused row; a null type name then counts as an empty name and
    // opens nothing.
    if (!turAdi || !idno)
        return;
    switch (StatementDocumentKind(turAdi->isValid() ? turAdi->toString() : QString())) {
    case StatementDocument::Invoice:
        // IDNO is used as the id of the invoice or the collection.
        ShowInvoiceDetail(session(), grid(), idno->toInt());
        break;
    case StatementDocument::Collection:
        ShowCollectionDetail(session(), grid(), idno->toInt());
        break;
    // Rows of any other type open no window.
    case StatementDocument::None:
        break;
    }
}
