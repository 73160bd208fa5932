/*
 * Lists the customer's earlier orders in a grid that is fetched with the customer number each time
 * the tab is shown. A double click or "Siparişi İncele" opens the focused order's detail dialog.
 * The menu also opens the balances and all-orders windows, or fetches the focused order's lines
 * for reordering. Both reorder paths, the menu entry and the detail dialog's button, end in the
 * reorderRequested signal.
 */
#include "history/previousorderstab.h"

#include "history/orderdetaildialog.h"
#include "history/orderbalanceswindow.h"
#include "history/allorderswindow.h"
#include "platform/widgets/namedmenu.h"
#include "server/servermethodsclient.h"

#include <QTableView>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;
constexpr auto kHidden = ColumnVisibility::HiddenNotOffered;
// Fixed width given to the two wrapped note columns after best fit.
constexpr int kNoteWidth = 200;

// IDNO, shown as the order number, is the field the handlers below read to pick the order.
const ColumnRow kPreviousOrders[] = {
    {"CARINO", "", kHidden},          {"IDNO", "Sipariş No", kShown},
    {"TARIH", "Tarih", kShown},       {"KUR", "Kur", kHidden},
    {"KURTL", "Kur TL", kHidden},     {"VERENIDNO", "", kHidden},
    {"KARGO", "Kargo Türü", kShown},  {"TESLIM", "Teslim", kShown},
    {"VEREN", "Veren", kShown},       {"CARIKOD", "Cari Kod", kOffered},
    {"CARIADI", "Cari Adı", kOffered}, {"VERGI", "Vergi Tutarı", kShown},
    {"NETTUTAR", "Net Tutar", kShown}, {"TUTAR", "Tutar", kShown},
    {"DURUM", "Durum", kShown},       {"KARGOADI", "Kargo Adı", kShown},
    {"VERENINNOTU", "Verenin Notu", kShown, 1, DisplayKind::WrappedText},
    {"ALANNOTU", "Alanın Notu", kShown, 1, DisplayKind::WrappedText},
};

} // namespace

PreviousOrdersTab::PreviousOrdersTab(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : GridTabScreen(context, info, parent)
{
    GridOptions options;
    options.headerHeight = 40;
    options.rowHeight = 40;
    options.showFooter = true;
    setUpGrid(QStringLiteral("previousOrdersGrid"), QStringLiteral("ONCEKILER"), MakeColumnTable(kPreviousOrders), options);
    grid()->view()->setObjectName(QStringLiteral("previousOrdersGridView"));
    // A double click does the same as the "Siparişi İncele" entry.
    connect(grid(), &DataGrid::rowDoubleClicked, this, &PreviousOrdersTab::onGridDoubleClicked);

    NamedMenu* menu = createContextMenu(QStringLiteral("previousOrdersMenu"));
    menu->addEntry(QStringLiteral("showOrderEntry"), QStringLiteral("Siparişi İncele"), [this] { onShowOrderTriggered(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("orderBalancesEntry"), QStringLiteral("Sipariş Bakiyeleriniz"),
                   [this] { onOrderBalancesTriggered(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("allOrdersEntry"), QStringLiteral("Tüm Siparişler"), [this] { onAllOrdersTriggered(); });
    menu->addSeparator();
    menu->addEntry(QStringLiteral("reorderEntry"), QStringLiteral("Tekrar Sipariş Ver"),
                   [this] { onReorderTriggered(); });

    GridLoad load;
    load.countCaption = false; // this tab's caption carries no count
    load.fetch = [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        return proxy.OncekiSiparisler(bilgi.CARINO());
    };
    // bestFit runs first and the note widths are set after it, so the fit cannot widen the wrapped
    // notes again; the bool argument is not used.
    load.followUp = [this](bool) {
        grid()->bestFit();
        for (const char* note : {"VERENINNOTU", "ALANNOTU"})
            grid()->setColumnWidth(grid()->columnIndex(QString::fromLatin1(note)), kNoteWidth);
    };
    setLoad(std::move(load));
}

void PreviousOrdersTab::onGridDoubleClicked()
{
    onShowOrderTriggered();
}

void PreviousOrdersTab::onShowOrderTriggered()
{
    // With no focused row or a null IDNO nothing opens.
    const std::optional<QVariant> idno = focusedValue(QStringLiteral("IDNO"));
    if (!idno || !idno->isValid())
        return;
    // The dialog's reorder handler only re-emits the signal, so a reorder from the dialog reaches
    // the same place as one from the menu.
    ShowOrderDetail(session(), grid(), idno->toInt(),
                    [this](const std::vector<OrderedLine>& orderLines) { emit reorderRequested(orderLines); });
}

void PreviousOrdersTab::onReorderTriggered()
{
    const std::optional<QVariant> idno = focusedValue(QStringLiteral("IDNO"));
    if (!idno || !idno->isValid())
        return;
    // Fetches only the lines, with no dialog; if they cannot be read, nothing is emitted.
    FetchOrderLines(session(), grid(), idno->toInt(), [this](const DataTable& table) {
        if (const auto lines = ReadReporting([&] { return OrderedLinesOf(table); }))
            emit reorderRequested(*lines);
    });
}

void PreviousOrdersTab::onOrderBalancesTriggered()
{
    // Both windows open from the grid, which is the widget handed in as the starter.
    ShowOrderBalances(session(), grid());
}

void PreviousOrdersTab::onAllOrdersTriggered()
{
    ShowAllOrders(session(), grid(), 0);
}
