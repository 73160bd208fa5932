#pragma once

#include "platform/grid/gridfilter.h"

#include "platform/grid/columnspec.h"
#include "platform/grid/gridcolumnlayout.h"
#include "platform/grid/gridfooter.h"
#include "platform/grid/gridstyle.h"

#include <QPointer>
#include <QWidget>

#include <optional>

#include <vector>

class ClientDataSet;
class DataSetModel;
class GridColumnsModel;
class GridDelegate;
class GridFilter;
class GridGrouping;
class GridHeader;
class QMenu;
class QTableView;
class QToolButton;

// Behaviour switches of a grid; the defaults are those of most lists.
struct GridOptions {
    bool wholeRowSelection = true; // false: single cells take the focus
    bool focusRectangle = true;
    bool sorting = true;           // the user sorts by clicking a header
    bool headerFilters = true;     // a filter button in each header
    bool columnCustomization = true;
    bool columnMoving = true;      // the user drags headers to reorder the columns
    bool showHeader = true;
    bool showFooter = false;       // shown anyway once footer summaries are set
    int headerHeight = 40;
    int rowHeight = 40;
    int indicatorWidth = 5;        // 0: no row indicator
};

// The grid of the program: a read-only table over a client dataset, configured by
// a column table. Rows can be narrowed by the header filters and searched by
// typing; the footer shows counts and sums; offered columns are switched on and
// off through the customisation button at the top left.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The whole set-up at once: the columns, the behaviour, the footer and
    // the dataset shown.
    void configure(ClientDataSet* dataSet, ColumnTable columns, const GridOptions& options = {},
                   std::vector<FooterSummary> footer = {});
    void setColumns(ColumnTable columns);
    const ColumnTable& columns() const;
    void setOptions(const GridOptions& options);
    const GridOptions& options() const { return m_options; }
    void applyGridStyle(const GridStyle& style);
    const GridStyle& gridStyle() const { return m_style; }

    void setDataSet(ClientDataSet* dataSet);
    ClientDataSet* dataSet() const;

    // Column by field name, or by caption for a column without a field; -1 if none.
    int columnIndex(const QString& name) const;
    bool isColumnShown(int column) const;
    bool isColumnOffered(int column) const;
    void setColumnShown(int column, bool shown);
    void setColumnOffered(int column, bool offered);
    void setColumnVisibility(int column, ColumnVisibility visibility);
    void setColumnCaption(int column, const QString& caption);
    // A withheld column (a rule of the kind of user) stays hidden and out of
    // the customisation whatever a layout or the program asks later.
    void withholdColumn(int column, bool withheld = true);
    bool isColumnWithheld(int column) const;
    // Shows the columns of the wide or the narrow layout (ColumnSpec::layout);
    // columns of both layouts keep their state.
    void showWidthLayout(bool wide);
    // Gives every column with a narrow-layout width that width.
    void applyNarrowWidths();
    // Shown columns in the order the user sees them.
    QList<int> shownColumns() const;
    // Columns the customisation lists, in table order.
    QList<int> offeredColumns() const;
    // A column the user has sized by hand keeps that width: the program's
    // widths (this call, the fits, the narrow widths) pass it by.
    void setColumnWidth(int column, int width);
    int columnWidth(int column) const;
    bool isSizedByHand(int column) const;

    // The user's arrangement (order, offered columns on and off, widths set
    // by hand), to keep it between sessions; applying one leaves withheld and
    // not-offered columns as they are and ignores keys it does not know.
    QString columnKey(int column) const;
    GridColumnLayout columnLayout() const;
    void applyColumnLayout(const GridColumnLayout& layout);
    // The state the program has set up counts as the default from now on;
    // restoreDefaultLayout() (the menu's "Varsayılan Düzen") returns to it.
    void markDefaultLayout();
    void restoreDefaultLayout();

    void setFooterSummaries(std::vector<FooterSummary> summaries);
    QString footerText(int column) const;

    void setRowHeight(int height);
    int rowHeight() const;

    // Widths of the shown columns by weight: unit = (grid width - margin) / sum of
    // weights, truncated; nothing changes when the shown weights add up to 0.
    // A column of one-line values is never narrower than its rows need (up
    // to 300 pixels), so amounts and dates are never cut.
    void fitColumnsByWeight(int margin);
    // Every shown column as wide as its content and caption need.
    void bestFit();

    // Grouping by one column (-1: none), with a footer row under each group.
    void setGroupColumn(int column);
    int groupColumn() const;
    void setGroupSummaries(std::vector<FooterSummary> summaries);
    // Every group shows as its title and footer rows only (a click on a title opens it).
    void collapseAllGroups();

    // Header filters.
    QStringList filterValues(int column) const;
    void setColumnFilter(int column, const QString& value);
    void clearFilter();

    // Rows the grid shows now: after the filters, with the title and footer rows
    // of the groups when grouped.
    int rowCount() const;
    // Dataset row of a shown row (-1 for a group's own rows), and the focused
    // row/column (-1 when none).
    int dataSetRow(int viewRow) const;
    int focusedRow() const;
    int focusedColumn() const;
    void focusRow(int dataSetRow);
    // The value of a field on the focused row: none when no row is focused or
    // the dataset lacks the field; a null value is an invalid QVariant.
    std::optional<QVariant> focusedValue(const QString& field) const;

    // Freezes painting and footer updates; calls nest.
    void beginUpdate();
    void endUpdate();
    // Cuts the grid from its dataset while a load refills it, and puts it back.
    void detach();
    void reattach();
    bool isDetached() const { return m_detached; }
    // For a worker that refills the dataset while the grid is cut from it:
    // how to work out the order the grid shows the new rows in (taken on the
    // main thread; none when the rows are shown as they come or a filter is
    // set), and the order it worked out, adopted before reattach().
    std::function<GridRowOrder(const DataTable& table)> rowOrdering() const;
    void adoptRowOrder(GridRowOrder order);

    QTableView* view() const { return m_view; }
    GridHeader* header() const { return m_header; }
    GridFooter* footer() const { return m_footer; }
    QToolButton* customizeButton() const { return m_customizeButton; }
    const GridColumnsModel* columnsModel() const { return m_columnsModel; }
    const GridFilter* rowsModel() const { return m_rows; }
    const GridGrouping* groupingModel() const;

signals:
    // A row double-clicked, or Enter pressed on it: the row is to be opened.
    void rowDoubleClicked(int dataSetRow);
    // The user has changed the arrangement of the columns (or asked for the default).
    void columnLayoutChanged();
    void defaultLayoutRestored();
    void focusedRowChanged(int dataSetRow);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColumnState();
    void applyVisualOrder();
    void applyOptions();
    void updateGroupSpans();
    void placeCustomizeButton();
    void showCustomizeMenu();
    void showFilterMenu(int column);
    void refreshFooter();
    void onCurrentChanged();
    QList<int> filteredColumns() const;

    DataSetModel* m_source;
    GridColumnsModel* m_columnsModel;
    GridFilter* m_rows;
    GridGrouping* m_grouping;
    QTableView* m_view;
    GridHeader* m_header;
    GridDelegate* m_delegate;
    GridFooter* m_footer;
    QToolButton* m_customizeButton;
    QPointer<QMenu> m_menu;

    GridOptions m_options;
    GridStyle m_style;
    std::vector<bool> m_shown;
    std::vector<bool> m_offered;
    std::vector<bool> m_withheld;
    std::vector<int> m_widths; // 0: the header's default
    std::vector<int> m_handWidths; // 0: the program sizes the column
    std::vector<bool> m_defaultShown;
    QList<int> m_visualOrder; // empty: the table's order
    std::vector<FooterSummary> m_summaries;
    std::vector<FooterSummary> m_groupSummaries;
    QPointer<ClientDataSet> m_detachedFrom;
    bool m_detached = false;
    bool m_applying = false;
    int m_updateDepth = 0;
};
