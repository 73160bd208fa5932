#pragma once

#include "frame/tabscreen.h"
#include "frame/usertyperules.h"
#include "platform/grid/columnspec.h"
#include "platform/dataset/datatable.h"
#include "platform/grid/datagrid.h"

#include <functional>
#include <memory>
#include <optional>

class ClientDataSet;
class DataTable;
class NamedMenu;
class TabLoad;
class ServerMethodsClient;
class TSonucBilgisi;

// Pool thread: a grid tab's server call. It gets a copy of the login record
// taken when the load started and answers the rows for the dataset.
using GridFetch = std::function<DataTable(ServerMethodsClient& proxy, const TSonucBilgisi& bilgi)>;

// How a grid tab fills its dataset in the background (the tab-load pattern).
struct GridLoad {
    // The tab's usual call; a load may bring a call of its own (startLoad).
    GridFetch fetch;
    // Pool thread, on the rows that came: the screen's own check. An
    // exception makes the load a failed one.
    std::function<void(const DataTable& rows)> afterFill;
    // Disabled while loading so the load cannot start again; the grid when null.
    QWidget* input = nullptr;
    // False for a tab whose loads only the program starts (the basket): its
    // grid stays enabled and keeps the focus while it loads.
    bool disableInput = true;
    // Main thread, after the rows were taken in (on success), before the tab is usable again.
    std::function<void(bool hata)> beforeRestore;
    // Main thread, after the tab is usable again and its count caption was
    // written (on success); the connection message follows a failure.
    std::function<void(bool hata)> followUp;
    // Whether a successful load writes the row count into the caption ("N=Name").
    bool countCaption = true;
};

// A tab showing one dataset in one grid, the base of every list tab: the grid
// and its dataset, the background load with busy picture and count caption,
// a context menu of named entries, the focused row's values and the columns
// the kind of user may see. A screen adds its column table, its load and its
// handlers.
class GridTabScreen : public TabScreen {
    Q_OBJECT
public:
    GridTabScreen(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);
    ~GridTabScreen() override;

    // When a resize of the grid lays its columns out again; WhileEnabled
    // skips resizes while the grid is disabled (a load runs).
    enum class FitOnResize { Never, Always, WhileEnabled };

    DataGrid* grid() const { return m_grid; }
    ClientDataSet* dataSet() const { return m_dataSet; }
    NamedMenu* contextMenu() const { return m_menu; }

    // Starts the load with the tab's call, or with `fetch` for this load;
    // ignored (false) while one runs or when there is no call.
    bool startLoad(GridFetch fetch = {});
    bool isLoading() const;

    // The layout of the list tabs: on a screen wider than 1152 pixels the shown
    // columns share the grid's width by weight (30 pixels kept free); on
    // narrower screens every column fits its content.
    void fitColumnsToScreen();

    // The value of a field on the focused row; none without a focused row.
    std::optional<QVariant> focusedValue(const QString& field) const { return m_grid->focusedValue(field); }

    // The rules of the kind of user for this grid (ruledGrid), as the table
    // of usertyperules says.
    void applyUserType(int musteriTipi) override;
    // One column rule: shown and offered as given, with a caption of its own
    // when one is given. A column neither shown nor offered is withheld: it
    // stays hidden through every layout.
    void applyColumnRule(const QString& field, bool shown, bool offered, const QString& caption = {});

signals:
    // A load has ended and the tab shows its result (or its failure).
    void loadFinished(bool hata);

protected:
    // Set-up, called by the screen's constructor.
    void setUpGrid(const QString& gridName, const QString& dataSetName, const ColumnTable& columns,
                   const GridOptions& options = {}, std::vector<FooterSummary> footer = {});
    NamedMenu* createContextMenu(const QString& name);
    void setRuledGrid(RuledGrid grid) { m_ruledGrid = grid; }
    void setLoad(GridLoad load);
    // Lays the columns out by fitColumnsToScreen on every resize of the grid.
    void fitColumnsOnResize(FitOnResize when);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataGrid* m_grid = nullptr;
    ClientDataSet* m_dataSet = nullptr;
    NamedMenu* m_menu = nullptr;
    std::optional<RuledGrid> m_ruledGrid;
    GridLoad m_load;
    FitOnResize m_fitOnResize = FitOnResize::Never;
    TabLoad* m_tabLoad = nullptr;
    // What a load's worker answered: the rows and the order the grid shows
    // them in, taken into the dataset on the main thread.
    struct LoadedRows {
        DataTable table;
        std::optional<GridRowOrder> order;
    };
    std::shared_ptr<std::optional<LoadedRows>> m_loaded;
    void takeLoadedRows();
};
