/*
 * Implements the "Raporlar" window: two column tables declare the fields each report must bring,
 * the constructor builds the date bar, the two grids and their tabs, and "Göster" sends the active
 * tab's fetch through load. load converts the picked dates, runs the fetch on the window's cloned
 * connection through CallsUnderWay and, on success, fills that tab's data set, focuses its first
 * row and collapses the groups. Each fetch checks its table against its column table before the
 * table is returned.
 */
#include "sales/reportswindow.h"

#include "frame/callsunderway.h"
#include "frame/datasetutils.h"
#include "frame/gridlayouts.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dsclient/dsconnection.h"
#include "platform/grid/datagrid.h"
#include "platform/grid/gridstyle.h"
#include "platform/widgets/windowplacement.h"
#include "sales/daterangedialog.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

constexpr auto kShown = ColumnVisibility::Shown;
constexpr auto kOffered = ColumnVisibility::HiddenOffered;

// No captions: the headers show the field names.
const ColumnRow kOrders[] = {
    {"SATICIADI", "", kOffered}, {"TARIH", "", kShown},     {"IDNO", "", kOffered},    {"VERGI", "", kShown},
    {"NETTUTAR", "", kShown},    {"TUTAR", "", kShown},     {"CARINO", "", kOffered},  {"KUR", "", kOffered},
    {"KURTL", "", kOffered},     {"VERENIDNO", "", kOffered}, {"KARGO", "", kShown},   {"TESLIM", "", kShown},
    {"VEREN", "", kShown},       {"CARIKOD", "", kShown},   {"CARIADI", "", kShown},   {"DURUM", "", kShown},
    {"KARGOADI", "", kShown},
};

// Every field of the stock report is shown; MIKTAR, NETTUTAR, TLVERGI and TUTAR also get footer
// and group sums.
const ColumnRow kSoldStock[] = {
    {"BARKOD", "", kShown},   {"KOD", "", kShown},      {"ADI", "", kShown},    {"DEPARTMAN", "", kShown},
    {"MIKTAR", "", kShown},   {"NETTUTAR", "", kShown}, {"TLVERGI", "", kShown}, {"TUTAR", "", kShown},
};

// The fields the window declares for each report: the server's packet must bring them.
template <size_t N>
void RequireFields(const DataTable& table, const ColumnRow (&columns)[N])
{
    // Gathers every absent field before throwing, so one message names them all: a packet without
    // KARGO and VEREN gives "KARGO, VEREN". The throw happens inside the fetch, on the worker,
    // before the table reaches the data set.
    QStringList missing;
    for (const ColumnRow& column : columns)
        if (table.indexOf(QString::fromLatin1(column.field)) < 0)
            missing << QString::fromLatin1(column.field);
    if (!missing.isEmpty())
        throw std::runtime_error(
            QStringLiteral("Rapor okunamadı: sunucunun gönderdiğinde şu alanlar yok: %1").arg(missing.join(", ")).toStdString());
}

QWidget* GridPage(const QString& name, DataGrid* grid, QWidget* parent)
{
    // Zero margins let the grid fill the whole tab.
    auto* page = new QWidget(parent);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    return page;
}

GridOptions ReportGridOptions()
{
    GridOptions options;
    options.showFooter = true;
    options.indicatorWidth = 12;
    options.columnMoving = false; // a group's title spans the columns from the first
    return options;
}

} // namespace

ReportsWindow::ReportsWindow(Session& session, QWidget* parent)
    : QDialog(parent), m_connection(CallTarget::CloneOf(session))
{
    setObjectName(QStringLiteral("reportsWindow"));
    setWindowTitle(QStringLiteral("Raporlar"));
    // A private copy of the login record, shared with each fetch lambda, so a call still running
    // keeps it alive and never reads the session's record from the worker.
    auto record = std::make_shared<TSonucBilgisi>();
    record->copyFrom(session.loginRecord());
    m_user = std::move(record);
    m_calls = new CallsUnderWay(this);
    m_orders = new ClientDataSet(this);
    m_orders->setObjectName(QStringLiteral("orders"));
    m_soldStock = new ClientDataSet(this);
    m_soldStock->setObjectName(QStringLiteral("soldStock"));

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("datesPanel"));
    auto* row = new QHBoxLayout(top);
    row->addWidget(new QLabel(QStringLiteral("Tarihler"), top));
    firstDate = NewDatePicker(QStringLiteral("firstDate"), top);
    lastDate = NewDatePicker(QStringLiteral("lastDate"), top);
    firstDate->setAccessibleName(QStringLiteral("Başlangıç Tarihi"));
    lastDate->setAccessibleName(QStringLiteral("Bitiş Tarihi"));
    row->addWidget(firstDate);
    row->addWidget(lastDate);
    showButton = new QPushButton(QStringLiteral("Göster"), top);
    showButton->setObjectName(QStringLiteral("showButton"));
    connect(showButton, &QPushButton::clicked, this, &ReportsWindow::onShowClicked);
    row->addWidget(showButton);
    row->addStretch(1);

    const GridStyle skin = GridStyle::skin(QStringLiteral("VS2010"));
    ordersGrid = new DataGrid(this);
    ordersGrid->setObjectName(QStringLiteral("ordersReportGrid"));
    ordersGrid->configure(m_orders, MakeColumnTable(kOrders), ReportGridOptions(),
                       {{QStringLiteral("TUTAR"), FooterSummary::Kind::Sum},
                        {QStringLiteral("TARIH"), FooterSummary::Kind::Count}});
    ordersGrid->applyGridStyle(skin);
    // Orders are grouped by SATICIADI, its column looked up by name, so that field must stay in
    // kOrders; each group row repeats the footer's TUTAR sum and TARIH count.
    ordersGrid->setGroupColumn(ordersGrid->columnIndex(QStringLiteral("SATICIADI")));
    ordersGrid->setGroupSummaries({{QStringLiteral("TUTAR"), FooterSummary::Kind::Sum},
                                {QStringLiteral("TARIH"), FooterSummary::Kind::Count}});
    soldStockGrid = new DataGrid(this);
    soldStockGrid->setObjectName(QStringLiteral("soldStockGrid"));
    const std::vector<FooterSummary> sums{{QStringLiteral("MIKTAR"), FooterSummary::Kind::Sum},
                                          {QStringLiteral("NETTUTAR"), FooterSummary::Kind::Sum},
                                          {QStringLiteral("TLVERGI"), FooterSummary::Kind::Sum},
                                          {QStringLiteral("TUTAR"), FooterSummary::Kind::Sum}};
    soldStockGrid->configure(m_soldStock, MakeColumnTable(kSoldStock), ReportGridOptions(), sums);
    soldStockGrid->applyGridStyle(skin);
    // The same four sums serve the stock grid's footer and its groups.
    soldStockGrid->setGroupSummaries(sums);
    // Each grid's layout is remembered under the window and grid names, e.g.
    // "reportsWindow/ordersReportGrid", with the copied record's ADI supplied through the lambda.
    for (DataGrid* grid : {ordersGrid, soldStockGrid})
        RememberGridLayout(grid, objectName() + u'/' + grid->objectName(), [this] { return m_user->ADI(); });

    pageControl = new QTabWidget(this);
    pageControl->setObjectName(QStringLiteral("pageControl"));
    ordersPage = GridPage(QStringLiteral("ordersPage"), ordersGrid, pageControl);
    soldStockPage = GridPage(QStringLiteral("soldStockPage"), soldStockGrid, pageControl);
    pageControl->addTab(ordersPage, QStringLiteral("Alınan Siparişler"));
    pageControl->addTab(soldStockPage, QStringLiteral("Satılan Stoklar"));

    auto* column = new QVBoxLayout(this);
    column->addWidget(top);
    column->addWidget(pageControl, 1);
    MaximizeWindow(this);
}

ReportsWindow::~ReportsWindow() = default;

void ReportsWindow::onShowClicked()
{
    // Any other tab leaves the button doing nothing.
    if (pageControl->currentWidget() == ordersPage)
        loadOrdersReport();
    else if (pageControl->currentWidget() == soldStockPage)
        loadSoldStocksReport();
}

void ReportsWindow::load(ClientDataSet& target, DataGrid& grid, ReportFetch fetch)
{
    // The dates as picked: a start after the end is the server's to judge.
    const double from = OleDayNumber(firstDate->date());
    // Both ends are read once on the main thread and captured by value, so changing the pickers
    // afterwards does not affect a call under way.
    const double to = OleDayNumber(lastDate->date());
    // A connection that cannot be opened says nothing here; the call's own failure is told.
    const CallOptions options{CallOptions::Open::Reconnect, CallOptions::Failure::HandBack,
                              CallOptions::Failure::Report};
    // One report at a time: the window's connection serves one call.
    m_calls->startFrom(showButton, m_connection, options,
                       [fetch = std::move(fetch), from, to](ServerMethodsClient& proxy) { return fetch(proxy, from, to); },
                       [&target, &grid](CallResult<DataTable> table) {
                           // A failed call leaves the data set and grid as they were.
                           if (!table)
                               return;
                           // FillDataSet replaces the rows; first() then focuses the first one,
                           // and collapsing runs after every load.
                           FillDataSet(target, std::move(*table));
                           target.first();
                           grid.collapseAllGroups();
                       });
}

bool ReportsWindow::isBusy() const
{
    // True while the call started in load is running.
    return m_calls->isBusy();
}

void ReportsWindow::loadOrdersReport()
{
    load(*m_orders, *ordersGrid, [record = m_user](ServerMethodsClient& proxy, double from, double to) {
        // CopyLoginRecord gives the call a record built from the shared copy; RequireFields then
        // throws on the worker if the orders packet lacks a declared column.
        DataTable table = proxy.RaporAlinanSiparisler(CopyLoginRecord(*record), from, to);
        RequireFields(table, kOrders);
        return table;
    });
}

void ReportsWindow::loadSoldStocksReport()
{
    load(*m_soldStock, *soldStockGrid, [record = m_user](ServerMethodsClient& proxy, double from, double to) {
        // Same steps as the orders report, checked against kSoldStock.
        DataTable table = proxy.RaporEnCokSatilanStoklar(CopyLoginRecord(*record), from, to);
        RequireFields(table, kSoldStock);
        return table;
    });
}
