#include "frame/gridtabscreen.h"

#include "frame/datasetutils.h"
#include "frame/gridlayouts.h"
#include "frame/tabload.h"
#include "platform/dataset/clientdataset.h"
#include "platform/widgets/namedmenu.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"
#include "server/session.h"

#include <QEvent>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Screens up to this width fit the list columns to their content.
constexpr int kNarrowScreenWidth = 1152;
constexpr int kWeightMargin = 30;

} // namespace

GridTabScreen::GridTabScreen(const ScreenContext& context, const TabInfo& info, QObject* parent)
    : TabScreen(context, info, parent), m_loaded(std::make_shared<std::optional<LoadedRows>>())
{
    m_dataSet = new ClientDataSet(this);
    m_grid = new DataGrid(page());
    auto* layout = new QVBoxLayout(page());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

GridTabScreen::~GridTabScreen() = default;

void GridTabScreen::setUpGrid(const QString& gridName, const QString& dataSetName, const ColumnTable& columns,
                              const GridOptions& options, std::vector<FooterSummary> footer)
{
    m_grid->setObjectName(gridName);
    m_grid->view()->setAccessibleName(layoutCaption());
    m_dataSet->setObjectName(dataSetName);
    m_grid->configure(m_dataSet, columns, options, std::move(footer));
    RememberGridLayout(m_grid, page()->objectName() + u'/' + gridName,
                       [this] { return session().loginRecord().ADI(); });
}

NamedMenu* GridTabScreen::createContextMenu(const QString& name)
{
    m_menu = new NamedMenu(name, m_grid);
    m_menu->attachAsContextMenu(m_grid->view());
    return m_menu;
}

void GridTabScreen::setLoad(GridLoad load)
{
    m_load = std::move(load);
    TabLoadSpec spec;
    spec.busyPicture = busyPicture();
    spec.input = !m_load.disableInput ? nullptr : m_load.input ? m_load.input : m_grid;
    spec.beforeRestore = [this](bool hata) {
        // Cut from its dataset while the rows are taken in and the screen
        // works on them, so the grid sorts and paints them once. The old rows
        // stay on the screen, and it keeps painting, while the load runs.
        m_grid->detach();
        if (!hata)
            takeLoadedRows();
        m_loaded->reset();
        if (m_load.beforeRestore)
            m_load.beforeRestore(hata);
        m_grid->reattach();
    };
    spec.followUp = [this](bool hata) {
        if (!hata && m_load.countCaption)
            setCountCaption(m_dataSet->recordCount());
        if (m_load.followUp)
            m_load.followUp(hata);
        emit loadFinished(hata);
    };
    delete m_tabLoad;
    m_tabLoad = new TabLoad(std::move(spec), this);
}

bool GridTabScreen::startLoad(GridFetch fetch)
{
    if (!fetch)
        fetch = m_load.fetch;
    if (!m_tabLoad || m_tabLoad->isRunning() || !fetch)
        return false;
    // Taken here, on the main thread, so the worker reads nothing of the
    // session or the grid. The worker answers the rows and their order; only
    // the main thread writes them into the dataset (beforeRestore).
    m_loaded->reset();
    return m_tabLoad->start([fetch = std::move(fetch), check = m_load.afterFill, target = CallTarget::CloneOf(session()),
                             ordering = m_grid->rowOrdering(), loaded = m_loaded] {
        // Loads reopen without the connection message: the load tells its failure once.
        return CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            LoadedRows rows{fetch(proxy, bilgi), std::nullopt};
            if (check)
                check(rows.table);
            // The order the grid shows the rows in, here rather than on the main thread.
            if (ordering)
                rows.order = ordering(rows.table);
            *loaded = std::move(rows);
        });
    });
}

void GridTabScreen::takeLoadedRows()
{
    if (!*m_loaded)
        return;
    LoadedRows rows = std::move(**m_loaded);
    m_loaded->reset();
    FillDataSet(*m_dataSet, std::move(rows.table));
    if (rows.order)
        m_grid->adoptRowOrder(std::move(*rows.order));
}

bool GridTabScreen::isLoading() const
{
    return m_tabLoad && m_tabLoad->isRunning();
}

void GridTabScreen::fitColumnsToScreen()
{
    const QWidget* shown = window() ? window() : m_grid;
    const QScreen* screen = shown->screen();
    if (screen && screen->geometry().width() > kNarrowScreenWidth)
        m_grid->fitColumnsByWeight(kWeightMargin);
    else
        m_grid->bestFit();
}

void GridTabScreen::fitColumnsOnResize(FitOnResize when)
{
    if (m_fitOnResize == FitOnResize::Never && when != FitOnResize::Never)
        m_grid->installEventFilter(this);
    m_fitOnResize = when;
}

bool GridTabScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::Resize) {
        if (m_fitOnResize == FitOnResize::Always
            || (m_fitOnResize == FitOnResize::WhileEnabled && m_grid->isEnabled()))
            fitColumnsToScreen();
    }
    return TabScreen::eventFilter(watched, event);
}

void GridTabScreen::applyUserType(int musteriTipi)
{
    if (!m_ruledGrid)
        return;
    for (const ColumnRule& rule : ColumnRulesFor(*m_ruledGrid, musteriTipi))
        applyColumnRule(rule.field, rule.shown, rule.offered, rule.caption);
}

void GridTabScreen::applyColumnRule(const QString& field, bool shown, bool offered, const QString& caption)
{
    const int column = m_grid->columnIndex(field);
    if (column < 0)
        return;
    if (!caption.isEmpty())
        m_grid->setColumnCaption(column, caption);
    const bool withheld = !shown && !offered;
    m_grid->withholdColumn(column, withheld);
    if (!withheld) {
        m_grid->setColumnOffered(column, offered);
        m_grid->setColumnShown(column, shown);
    }
}
