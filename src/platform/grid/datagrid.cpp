/*
 * Shows a client dataset as a read-only table by stacking four models: DataSetModel feeds
 * GridColumnsModel, which feeds GridFilter (header filters and sorting), which feeds GridGrouping
 * (group title and footer rows), which the view shows. Per-column state is kept in vectors indexed
 * by position in the column table: shown, offered, withheld, widths and hand widths.
 * applyColumnState pushes that state into the header while m_applying is set, so the header's
 * resize and move signals count only the user's drags. beginUpdate/endUpdate and detach/reattach
 * freeze painting and footer recomputation. configure orders its calls so footer summaries resolve
 * against columns that are already set.
 */
#include "platform/grid/datagrid.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/grid/gridcolumnsmodel.h"
#include "platform/grid/griddelegate.h"
#include "platform/grid/gridfilter.h"
#include "platform/grid/gridgrouping.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridlayout.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// First entry of every filter menu; choosing it clears only that column's filter.
const QString kAllValues = QStringLiteral("(Tümü)");
// Upper bound, in pixels, on the width a one-line column may claim in fitColumnsByWeight.
constexpr int kWidestOneLineColumn = 300;
// Label for an empty distinct value in the filter menu; the action still filters by the empty
// string, not by this label.
const QString kBlankValue = QStringLiteral("(Boş)");

// The display kinds that keyboard search can match; picture and icon columns hold nothing to type
// against.
bool IsTextKind(DisplayKind kind)
{
    return kind == DisplayKind::Text || kind == DisplayKind::CentredText || kind == DisplayKind::WrappedText;
}

// Typing into the grid searches a text column: when the focused cell is an icon
// or a picture, the search runs in the first shown text column instead.
class GridTableView : public QTableView {
public:
    GridTableView(const DataGrid* grid, QWidget* parent) : QTableView(parent), m_grid(grid) {}

    // Moves the current index, with NoUpdate so the selection stays, to the leftmost shown text
    // column of the same row (row 0 when nothing is current), then lets the base search run from
    // there. When no shown column is text, the search runs from the current cell unchanged.
    void keyboardSearch(const QString& search) override
    {
        if (!model() || model()->rowCount() == 0)
            return;
        const QModelIndex current = currentIndex();
        const ColumnTable& columns = m_grid->columns();
        // View columns are indexed like the column table, so the current column indexes the table
        // directly.
        if (!current.isValid() || !IsTextKind(columns[size_t(current.column())].display)) {
            for (int c : m_grid->shownColumns()) {
                if (IsTextKind(columns[size_t(c)].display)) {
                    const int row = current.isValid() ? current.row() : 0;
                    selectionModel()->setCurrentIndex(model()->index(row, c), QItemSelectionModel::NoUpdate);
                    break;
                }
            }
        }
        QTableView::keyboardSearch(search);
    }

private:
    // Not owned; the grid is this view's parent and outlives it.
    const DataGrid* m_grid;
};

} // namespace

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent),
      m_source(new DataSetModel(nullptr, this)),
      m_columnsModel(new GridColumnsModel(this)),
      m_rows(new GridFilter(this)),
      m_grouping(new GridGrouping(this))
{
    // Each proxy takes the previous model as its source, so filtering and sorting work on
    // column-model rows and grouping works on the filtered, sorted rows.
    m_columnsModel->setSourceModel(m_source);
    m_rows->setSourceModel(m_columnsModel);
    m_grouping->setSourceModel(m_rows);
    // Sorting delegates each comparison to the columns model, so the order follows that model's
    // rule for the column rather than the proxy's default comparison.
    m_rows->setRowComparator([this](int a, int b, int column) { return m_columnsModel->compareRows(a, b, column); });

    m_view = new GridTableView(this, this);
    m_view->setObjectName(QStringLiteral("gridView"));
    m_header = new GridHeader(m_view);
    m_header->setObjectName(QStringLiteral("gridHeader"));
    // The custom header is installed before the model is set, so it is attached to the grouping
    // model from the start.
    m_view->setHorizontalHeader(m_header);
    m_view->setModel(m_grouping);
    // The delegate receives the view-to-dataset row mapping; it yields -1 for a group's own rows.
    m_delegate = new GridDelegate(m_columnsModel, [this](int viewRow) { return dataSetRow(viewRow); }, m_view);
    m_view->setItemDelegate(m_delegate);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrow keys move in it.
    m_view->setTabKeyNavigation(false);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setAlternatingRowColors(true);
    m_view->setWordWrap(true);
    m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows keep the height from the options; a minimum of 1 lets very small heights take effect.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setMinimumSectionSize(1);
    // A minimum of 0 lets the weight fit and the user shrink a column to any width.
    m_header->setMinimumSectionSize(0);
    m_header->setDefaultAlignment(Qt::AlignCenter);
    // The filter catches Enter and the view's resizes; see eventFilter.
    m_view->installEventFilter(this);

    // The footer reads m_rows, so its summaries cover the filtered rows without the group rows.
    m_footer = new GridFooter(m_view, m_rows, this);

    // A child of the view, so it overlays the header's top-left corner; placeCustomizeButton sizes
    // it.
    m_customizeButton = new QToolButton(m_view);
    m_customizeButton->setObjectName(QStringLiteral("columnCustomizeButton"));
    m_customizeButton->setToolTip(QStringLiteral("Sütunlar"));
    m_customizeButton->setArrowType(Qt::DownArrow);
    m_customizeButton->setAutoRaise(true);
    m_customizeButton->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);
    layout->addWidget(m_footer);

    // A model reset rebuilds the header's sections: put the columns' state back.
    connect(m_grouping, &QAbstractItemModel::modelReset, this, [this] {
        applyColumnState();
        refreshFooter();
    });
    // Row changes in the filter model reach the footer; refreshFooter itself skips work while
    // frozen, detached or hidden.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_rows, signal, this, &DataGrid::refreshFooter);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, &DataGrid::refreshFooter);
    connect(m_rows, &QAbstractItemModel::dataChanged, this, &DataGrid::refreshFooter);
    // Every width the program sets goes through m_applying: any other resize
    // is the user's drag of a header's edge.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Program resizes run with m_applying set; sizes of 0 come from hiding a column and are
        // ignored.
        if (m_applying || column >= int(m_widths.size()) || size <= 0)
            return;
        m_widths[size_t(column)] = size;
        // m_widths keeps the exact drag, while the hand width is clamped to
        // kMinHandWidth..kMaxHandWidth and makes every later program width skip this column.
        m_handWidths[size_t(column)] = std::clamp(size, kMinHandWidth, kMaxHandWidth);
        emit columnLayoutChanged();
    });
    connect(m_header, &QHeaderView::sectionMoved, this, [this] {
        if (m_applying)
            return;
        // Records the whole logical order by visual position, so it can be replayed after a model
        // reset.
        m_visualOrder.clear();
        for (int visual = 0; visual < m_header->count(); ++visual)
            m_visualOrder << m_header->logicalIndex(visual);
        emit columnLayoutChanged();
    });
    connect(m_header, &GridHeader::filterButtonClicked, this, &DataGrid::showFilterMenu);
    m_header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_header, &QWidget::customContextMenuRequested, this, [this] {
        if (m_options.columnCustomization)
            showCustomizeMenu();
    });
    connect(m_customizeButton, &QToolButton::clicked, this, &DataGrid::showCustomizeMenu);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Double clicks on a group's title or footer row map to -1 and emit nothing.
        const int row = dataSetRow(index.row());
        if (row >= 0)
            emit rowDoubleClicked(row);
    });
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A click on any cell of a title row opens or closes its group.
        if (m_grouping->rowKind(index.row()) == GridGrouping::GroupTitleRow)
            m_grouping->toggleGroup(index.row());
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged);

    // Applies the standard style and the default options once, so every part has a defined look
    // before configure runs.
    applyGridStyle(GridStyle::standard());
    applyOptions();
}

DataGrid::~DataGrid() = default;

// Options come first; columns come before the summaries, because summaries find their columns by
// name in the current table; the dataset comes last, so it loads into columns already set.
void DataGrid::configure(ClientDataSet* dataSet, ColumnTable columns, const GridOptions& options,
                         std::vector<FooterSummary> footer)
{
    setOptions(options);
    setColumns(std::move(columns));
    setFooterSummaries(std::move(footer));
    setDataSet(dataSet);
}

void DataGrid::setColumns(ColumnTable columns)
{
    m_shown.clear();
    m_offered.clear();
    // Withholding is cleared with a new table; a caller must withhold again after setting columns.
    m_withheld.assign(columns.size(), false);
    for (const ColumnSpec& c : columns) {
        m_shown.push_back(c.isShown());
        m_offered.push_back(c.isOffered());
    }
    m_widths.assign(columns.size(), 0);
    m_handWidths.assign(columns.size(), 0);
    m_defaultShown = m_shown;
    m_visualOrder.clear();
    std::optional<std::pair<int, Qt::SortOrder>> sort;
    // Only the first column whose spec carries a sort sets the initial sort.
    for (size_t i = 0; i < columns.size() && !sort; ++i)
        if (columns[i].sort)
            sort = std::make_pair(int(i), *columns[i].sort);
    // Filters are keyed by column index, so they are cleared before the indices can change
    // meaning.
    m_rows->clearFilters();
    m_columnsModel->setColumns(std::move(columns));
    if (sort)
        m_header->setSortIndicator(sort->first, sort->second);
    else
        m_header->setSortIndicator(-1, Qt::AscendingOrder);
    // Column -1 leaves the rows unsorted.
    m_rows->sort(sort ? sort->first : -1, sort ? sort->second : Qt::AscendingOrder);
    applyColumnState();
    // Re-resolves the stored summaries against the new table's names.
    setFooterSummaries(m_summaries);
}

const ColumnTable& DataGrid::columns() const
{
    return m_columnsModel->columns();
}

void DataGrid::setOptions(const GridOptions& options)
{
    m_options = options;
    applyOptions();
}

void DataGrid::applyOptions()
{
    m_view->setSelectionBehavior(m_options.wholeRowSelection ? QAbstractItemView::SelectRows
                                                           : QAbstractItemView::SelectItems);
    m_delegate->setFocusRectangle(m_options.focusRectangle);
    // Sorting by header keeps the sort column the table asked for.
    const int sortColumn = m_rows->sortColumn();
    const Qt::SortOrder sortOrder = m_rows->sortOrder();
    m_header->setSortIndicator(sortColumn, sortOrder);
    m_view->setSortingEnabled(m_options.sorting);
    m_header->setSortIndicatorShown(m_options.sorting);
    // Re-sorts explicitly so the order also holds when header sorting is off.
    m_rows->sort(sortColumn, sortOrder);
    m_header->setFilterButtons(m_options.headerFilters);
    m_header->setVisible(m_options.showHeader);
    m_header->setFixedHeight(m_options.headerHeight);
    m_view->verticalHeader()->setDefaultSectionSize(m_options.rowHeight);
    // An indicator width of 0 hides the vertical header altogether.
    m_view->verticalHeader()->setVisible(m_options.indicatorWidth > 0);
    m_view->verticalHeader()->setFixedWidth(m_options.indicatorWidth);
    m_customizeButton->setVisible(m_options.columnCustomization && m_options.showHeader);
    m_header->setSectionsMovable(m_options.columnMoving);
    m_footer->setVisible(m_options.showFooter || !m_summaries.empty());
    placeCustomizeButton();
    m_view->viewport()->update();
}

void DataGrid::applyGridStyle(const GridStyle& style)
{
    m_style = style;
    m_view->setStyleSheet(GridStyleSheet(style));
    m_view->setFont(style.font());
    m_header->setCaptionBold(style.headerBold);
    m_delegate->setGridStyle(style);
    m_footer->setGridStyle(style);
    // Gives the button the header's background so it blends into the header's corner.
    m_customizeButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: none; }")
                                        .arg(style.headerBackground.name()));
    m_view->viewport()->update();
}

void DataGrid::setDataSet(ClientDataSet* dataSet)
{
    // While detached, the dataset is only remembered; reattach hands it to the source model.
    if (m_detached) {
        m_detachedFrom = dataSet;
        return;
    }
    m_source->setDataSet(dataSet);
}

ClientDataSet* DataGrid::dataSet() const
{
    return m_detached ? m_detachedFrom.data() : m_source->dataSet();
}

int DataGrid::columnIndex(const QString& name) const
{
    // Two passes: fields match case-insensitively first, captions of fieldless columns match
    // exactly second. For example, "Total" finds a column with field "TOTAL" at 3 even when a
    // fieldless column at 1 has the caption "Total".
    const ColumnTable& cols = columns();
    for (size_t i = 0; i < cols.size(); ++i)
        if (!cols[i].field.isEmpty() && cols[i].field.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    for (size_t i = 0; i < cols.size(); ++i)
        if (cols[i].field.isEmpty() && cols[i].caption == name)
            return int(i);
    return -1;
}

bool DataGrid::isColumnShown(int column) const
{
    return column >= 0 && column < int(m_shown.size()) && m_shown[size_t(column)];
}

bool DataGrid::isColumnOffered(int column) const
{
    return column >= 0 && column < int(m_offered.size()) && m_offered[size_t(column)];
}

void DataGrid::setColumnShown(int column, bool shown)
{
    // Asking for the state a column already has does nothing, so the header is not reapplied.
    if (column < 0 || column >= int(m_shown.size()) || m_shown[size_t(column)] == shown)
        return;
    // A withheld column may be hidden but never shown.
    if (shown && m_withheld[size_t(column)])
        return;
    m_shown[size_t(column)] = shown;
    applyColumnState();
    m_footer->update();
}

void DataGrid::setColumnOffered(int column, bool offered)
{
    // A withheld column is never offered, whatever is asked.
    if (column >= 0 && column < int(m_offered.size()))
        m_offered[size_t(column)] = offered && !m_withheld[size_t(column)];
}

void DataGrid::setColumnCaption(int column, const QString& caption)
{
    m_columnsModel->setColumnCaption(column, caption);
}

void DataGrid::withholdColumn(int column, bool withheld)
{
    if (column < 0 || column >= int(m_withheld.size()))
        return;
    // Hides and unoffers first; clearing the flag later does not restore the column's earlier
    // state.
    if (withheld) {
        setColumnShown(column, false);
        setColumnOffered(column, false);
    }
    m_withheld[size_t(column)] = withheld;
}

bool DataGrid::isColumnWithheld(int column) const
{
    return column >= 0 && column < int(m_withheld.size()) && m_withheld[size_t(column)];
}

void DataGrid::showWidthLayout(bool wide)
{
    const ColumnTable& cols = columns();
    // Columns of any other layout kind keep their state; withheld columns stay hidden even when
    // their layout is shown.
    for (size_t c = 0; c < cols.size(); ++c) {
        if (cols[c].layout == WidthLayout::WideOnly)
            setColumnShown(int(c), wide);
        else if (cols[c].layout == WidthLayout::NarrowOnly)
            setColumnShown(int(c), !wide);
    }
}

void DataGrid::applyNarrowWidths()
{
    // Hidden columns get theirs too: it holds once the user switches them on.
    const ColumnTable& cols = columns();
    // Hand-sized columns are skipped inside setColumnWidth.
    for (size_t c = 0; c < cols.size(); ++c)
        if (cols[c].narrowWidth > 0)
            setColumnWidth(int(c), cols[c].narrowWidth);
}

void DataGrid::setColumnVisibility(int column, ColumnVisibility visibility)
{
    // A throwaway spec turns the visibility into the same offered/shown flags the column table
    // would give; offered is set before shown.
    ColumnSpec probe;
    probe.visibility = visibility;
    setColumnOffered(column, probe.isOffered());
    setColumnShown(column, probe.isShown());
}

QList<int> DataGrid::shownColumns() const
{
    QList<int> result;
    // Walks visual positions, so the list follows the user's drag order, not the table order.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (isColumnShown(logical))
            result.append(logical);
    }
    return result;
}

QList<int> DataGrid::offeredColumns() const
{
    QList<int> result;
    for (int c = 0; c < int(m_offered.size()); ++c)
        if (m_offered[size_t(c)])
            result.append(c);
    return result;
}

void DataGrid::setColumnWidth(int column, int width)
{
    // A hand-sized column ignores program widths; the width is also stored so applyColumnState
    // reapplies it after a reset.
    if (column < 0 || column >= int(m_widths.size()) || m_handWidths[size_t(column)] > 0)
        return;
    m_widths[size_t(column)] = width;
    // Guards the resize so the sectionResized handler does not take it for the user's drag.
    m_applying = true;
    m_view->setColumnWidth(column, width);
    m_applying = false;
}

int DataGrid::columnWidth(int column) const
{
    return m_view->columnWidth(column);
}

bool DataGrid::isSizedByHand(int column) const
{
    return column >= 0 && column < int(m_handWidths.size()) && m_handWidths[size_t(column)] > 0;
}

void DataGrid::applyColumnState()
{
    m_applying = true;
    // The saved order is replayed only when the header has a section for every column, which is
    // the case once the model carries the table.
    if (m_header->count() == int(m_shown.size()))
        applyVisualOrder();
    for (int c = 0; c < int(m_shown.size()) && c < m_header->count(); ++c) {
        m_view->setColumnHidden(c, !m_shown[size_t(c)]);
        // A width of 0 leaves the header's default width in place.
        if (m_shown[size_t(c)] && m_widths[size_t(c)] > 0)
            m_view->setColumnWidth(c, m_widths[size_t(c)]);
    }
    m_header->setFilteredColumns(filteredColumns());
    m_applying = false;
    // Runs after hiding and showing, because the first shown column decides where the title spans
    // start.
    updateGroupSpans();
}

void DataGrid::updateGroupSpans()
{
    m_view->clearSpans();
    if (m_grouping->groupColumn() < 0)
        return;
    const QList<int> shown = shownColumns();
    if (shown.isEmpty())
        return;
    // The lowest logical index among the shown columns, not the leftmost visual one: with shown
    // columns [3, 1, 4], each title row spans from column 1 to the last column.
    const int first = *std::min_element(shown.begin(), shown.end());
    for (int r = 0; r < m_grouping->rowCount(); ++r)
        if (m_grouping->rowKind(r) == GridGrouping::GroupTitleRow)
            m_view->setSpan(r, first, 1, m_grouping->columnCount() - first);
}

void DataGrid::setGroupColumn(int column)
{
    m_grouping->setGroupColumn(column);
    // Re-resolves the group summaries for the new grouping.
    setGroupSummaries(m_groupSummaries);
}

void DataGrid::collapseAllGroups()
{
    m_grouping->collapseAll();
    // Collapsing changes which row numbers are title rows, so the spans are rebuilt.
    updateGroupSpans();
}

int DataGrid::groupColumn() const
{
    return m_grouping->groupColumn();
}

void DataGrid::setGroupSummaries(std::vector<FooterSummary> summaries)
{
    m_groupSummaries = std::move(summaries);
    std::vector<std::pair<int, FooterSummary>> placed;
    for (const FooterSummary& s : m_groupSummaries) {
        // Summaries whose name matches no column are dropped.
        const int column = columnIndex(s.column);
        if (column >= 0)
            placed.emplace_back(column, s);
    }
    m_grouping->setGroupSummaries(std::move(placed));
}

const GridGrouping* DataGrid::groupingModel() const
{
    return m_grouping;
}

void DataGrid::setFooterSummaries(std::vector<FooterSummary> summaries)
{
    m_summaries = std::move(summaries);
    std::vector<std::pair<int, FooterSummary>> placed;
    for (const FooterSummary& s : m_summaries) {
        const int column = columnIndex(s.column);
        if (column >= 0)
            placed.emplace_back(column, s);
    }
    m_footer->setSummaries(std::move(placed));
    m_footer->setVisible(m_options.showFooter || !m_summaries.empty());
}

QString DataGrid::footerText(int column) const
{
    return m_footer->text(column);
}

void DataGrid::setRowHeight(int height)
{
    // Stored in the options so a later applyOptions keeps this height.
    m_options.rowHeight = height;
    m_view->verticalHeader()->setDefaultSectionSize(height);
}

int DataGrid::rowHeight() const
{
    return m_view->verticalHeader()->defaultSectionSize();
}

void DataGrid::fitColumnsByWeight(int margin)
{
    // Columns the user sized keep their width; the others share the rest.
    QList<int> shown = shownColumns();
    // Hand-sized columns leave the share and their widths join the margin. With width 1000, margin
    // 100 and one hand-sized column of 200, the others share 700; weights 1, 2 and 4 then give
    // 100, 200 and 400.
    shown.removeIf([this, &margin](int c) {
        if (m_handWidths[size_t(c)] == 0)
            return false;
        margin += m_handWidths[size_t(c)];
        return true;
    });
    std::vector<int> weights;
    for (int c : shown)
        weights.push_back(columns()[size_t(c)].weight);
    // An empty result, such as when the weights sum to 0, leaves every width as it is.
    std::vector<int> widths = WeightedWidths(weights, width(), margin);
    if (widths.empty())
        return;
    // A one-line value (an amount, a date, a code) is never cut: its column
    // takes the width its rows need, up to a limit; nor is a caption while
    // the header shows. Other columns give up what that takes.
    std::vector<int> minimums;
    for (int i = 0; i < shown.size(); ++i) {
        const int column = shown[i];
        int minimum = 0;
        const DisplayKind kind = columns()[size_t(column)].display;
        // Only columns that got a width and hold unwrapped text claim their content width; wrapped
        // text may break lines instead.
        if (widths[size_t(i)] > 0 && (kind == DisplayKind::Text || kind == DisplayKind::CentredText))
            minimum = std::min(static_cast<const QAbstractItemView*>(m_view)->sizeHintForColumn(column),
                               kWidestOneLineColumn);
        if (widths[size_t(i)] > 0 && m_options.showHeader)
            minimum = std::max(minimum, m_header->legibleWidth(column));
        minimums.push_back(minimum);
    }
    // Raises columns to their minimums inside the space left after the margin.
    widths = KeepMinimums(std::move(widths), minimums, width() - margin);
    // Freezes painting so all widths show in one repaint.
    beginUpdate();
    for (int i = 0; i < shown.size(); ++i)
        setColumnWidth(shown[i], widths[size_t(i)]);
    endUpdate();
}

void DataGrid::bestFit()
{
    beginUpdate();
    // Content widths are recorded in m_widths, with m_applying set so they do not count as hand
    // widths, and hand-sized columns keep theirs.
    m_applying = true;
    for (int c : shownColumns()) {
        if (m_handWidths[size_t(c)] > 0)
            continue;
        m_view->resizeColumnToContents(c);
        m_widths[size_t(c)] = m_view->columnWidth(c);
    }
    m_applying = false;
    endUpdate();
}

QStringList DataGrid::filterValues(int column) const
{
    return m_rows->distinctValues(column);
}

void DataGrid::setColumnFilter(int column, const QString& value)
{
    if (column < 0 || column >= int(columns().size()))
        return;
    m_rows->setColumnFilter(column, value);
    // The header marks each column that has a filter; the footer follows the narrowed rows.
    m_header->setFilteredColumns(filteredColumns());
    refreshFooter();
}

void DataGrid::clearFilter()
{
    m_rows->clearFilters();
    m_header->setFilteredColumns({});
    refreshFooter();
}

QList<int> DataGrid::filteredColumns() const
{
    return m_rows->filters().keys();
}

int DataGrid::rowCount() const
{
    return m_grouping->rowCount();
}

int DataGrid::dataSetRow(int viewRow) const
{
    // Maps through grouping and then the filter; a group's title or footer row has no source and
    // gives -1.
    const QModelIndex shown = m_grouping->mapToSource(m_grouping->index(viewRow, 0));
    return shown.isValid() ? m_rows->mapToSource(shown).row() : -1;
}

int DataGrid::focusedRow() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? dataSetRow(current.row()) : -1;
}

int DataGrid::focusedColumn() const
{
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? current.column() : -1;
}

void DataGrid::focusRow(int row)
{
    if (row < 0 || row >= m_columnsModel->rowCount())
        return;
    const QList<int> shown = shownColumns();
    // Keeps the current column, or else takes the leftmost shown column.
    const int column = m_view->currentIndex().isValid() ? m_view->currentIndex().column() : (shown.isEmpty() ? 0 : shown.first());
    // The index is invalid when the row is filtered out or lies in a closed group, and then focus
    // stays where it is.
    const QModelIndex index = m_grouping->mapFromSource(m_rows->mapFromSource(m_columnsModel->index(row, column)));
    if (index.isValid())
        m_view->setCurrentIndex(index);
}

std::optional<QVariant> DataGrid::focusedValue(const QString& field) const
{
    const int row = focusedRow();
    const ClientDataSet* ds = dataSet();
    // dataSet() is the remembered dataset while detached, but no view row is focused then, so the
    // result is none.
    if (row < 0 || !ds || row >= ds->recordCount())
        return std::nullopt;
    const int column = ds->fieldIndex(field);
    if (column < 0)
        return std::nullopt;
    // Tells a null field, an invalid QVariant, apart from no focused row or no such field, which
    // give nullopt.
    return ds->isNull(row, column) ? QVariant() : ds->value(row, column);
}

void DataGrid::onCurrentChanged()
{
    const int row = focusedRow();
    // The dataset follows the focused row, as a data-aware grid's does.
    ClientDataSet* ds = m_source->dataSet();
    // Moves the dataset only while it browses, so an edit or insert in progress is not left by a
    // focus change; while detached the source has no dataset and nothing moves.
    if (row >= 0 && ds && ds->state() == ClientDataSet::State::Browse && ds->currentRow() != row)
        ds->moveTo(row);
    emit focusedRowChanged(row);
}

void DataGrid::beginUpdate()
{
    // Only the outermost call turns painting off.
    if (m_updateDepth++ == 0)
        m_view->setUpdatesEnabled(false);
}

void DataGrid::endUpdate()
{
    // An unmatched call is ignored; only the outermost call resumes.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // While detached, painting stays off until reattach.
    if (!m_detached)
        m_view->setUpdatesEnabled(true);
    refreshFooter();
}

void DataGrid::detach()
{
    if (m_detached)
        return;
    // A QPointer, so a dataset deleted while detached becomes null instead of dangling.
    m_detachedFrom = m_source->dataSet();
    m_detached = true;
    m_view->setUpdatesEnabled(false);
    m_footer->setUpdatesEnabled(false);
    // Emptying the source keeps the model from following the dataset while it reloads.
    m_source->setDataSet(nullptr);
}

void DataGrid::reattach()
{
    if (!m_detached)
        return;
    m_detached = false;
    m_source->setDataSet(m_detachedFrom);
    m_detachedFrom = nullptr;
    m_footer->setUpdatesEnabled(true);
    // Painting resumes only when no beginUpdate is still open.
    if (m_updateDepth == 0)
        m_view->setUpdatesEnabled(true);
    refreshFooter();
}

std::function<GridRowOrder(const DataTable& table)> DataGrid::rowOrdering() const
{
    const int column = m_rows->sortColumn();
    // Returns an empty function when a filter is set or no valid column sorts; the caller then
    // shows the rows as they come.
    if (!m_rows->filters().isEmpty() || column < 0 || column >= int(columns().size()))
        return {};
    const QString field = columns()[size_t(column)].field;
    const Qt::SortOrder order = m_rows->sortOrder();
    // Captures values only, so the function can run on a worker without touching the grid; a
    // fieldless column passes -1 as the field index.
    return [field, column, order](const DataTable& table) {
        return OrderTableRows(table, field.isEmpty() ? -1 : table.indexOf(field), column, order);
    };
}

void DataGrid::adoptRowOrder(GridRowOrder order)
{
    m_rows->adoptOrder(std::move(order));
}

void DataGrid::refreshFooter()
{
    // Frozen, detached or hidden footers are skipped; endUpdate and reattach call this again
    // afterwards.
    if (m_updateDepth == 0 && !m_detached && m_footer->isVisibleTo(this))
        m_footer->recompute();
}

void DataGrid::placeCustomizeButton()
{
    const int frame = m_view->frameWidth();
    // At least 14 wide and as tall as the header. With indicatorWidth 5 and a shown indicator of
    // width 5, the button is 14 wide and covers 9 pixels of the header.
    const int w = std::max(m_options.indicatorWidth, 14);
    m_customizeButton->setGeometry(frame, frame, w, std::max(m_options.headerHeight, 1));
    m_customizeButton->raise();
    const int indicator = m_view->verticalHeader()->isVisible() ? m_view->verticalHeader()->width() : 0;
    m_header->setLeftCover(m_customizeButton->isVisibleTo(this) ? w - indicator : 0);
}

void DataGrid::showCustomizeMenu()
{
    // m_menu becomes null once an open menu closes and deletes itself, so this removes only a menu
    // still open and keeps one menu at a time.
    delete m_menu;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("columnCustomizeMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Withheld columns are never offered, so they never appear here.
    for (int c : offeredColumns()) {
        QAction* action = menu->addAction(columns()[size_t(c)].shownCaption());
        action->setCheckable(true);
        action->setChecked(isColumnShown(c));
        connect(action, &QAction::toggled, this, [this, c](bool on) {
            setColumnShown(c, on);
            emit columnLayoutChanged();
        });
    }
    menu->addSeparator();
    QAction* defaults = menu->addAction(QStringLiteral("Varsayılan Düzen"));
    defaults->setObjectName(QStringLiteral("defaultLayoutEntry"));
    connect(defaults, &QAction::triggered, this, &DataGrid::restoreDefaultLayout);
    m_menu = menu;
    menu->popup(m_customizeButton->mapToGlobal(QPoint(0, m_customizeButton->height())));
}

void DataGrid::showFilterMenu(int column)
{
    delete m_menu;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("columnFilterMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Clears just this column's filter; the others stay.
    connect(menu->addAction(kAllValues), &QAction::triggered, this, [this, column] {
        m_rows->clearColumnFilter(column);
        m_header->setFilteredColumns(filteredColumns());
        refreshFooter();
    });
    for (const QString& value : filterValues(column)) {
        QAction* action = menu->addAction(value.isEmpty() ? kBlankValue : value);
        // The value is captured as is, so the blank label still filters by the empty string.
        connect(action, &QAction::triggered, this, [this, column, value] { setColumnFilter(column, value); });
    }
    m_menu = menu;
    const QRect button = m_header->filterButtonRect(column);
    // Opens under the column's filter button, or at the header's bottom-left when the column has
    // no button.
    menu->popup(m_header->mapToGlobal(button.isEmpty() ? QPoint(0, m_header->height()) : button.bottomLeft()));
}

void DataGrid::showEvent(QShowEvent* event)
{
    // A screen reader names the grid by its window unless its screen named it.
    if (m_view->accessibleName().isEmpty())
        m_view->setAccessibleName(window()->windowTitle());
    QWidget::showEvent(event);
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCustomizeButton();
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The button is placed from the view's frame width, so it follows the view's resizes as well
    // as the grid's.
    if (watched == m_view && event->type() == QEvent::Resize)
        placeCustomizeButton();
    // Enter opens the focused row as a double click does (a group's title
    // row opens or closes its group), so the grids work by keyboard alone.
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QModelIndex current = m_view->currentIndex();
        // Only an unmodified Enter on a valid cell counts; it is consumed even on a group footer
        // row, where nothing happens.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier &&
            current.isValid()) {
            if (m_grouping->rowKind(current.row()) == GridGrouping::GroupTitleRow)
                m_grouping->toggleGroup(current.row());
            else if (const int row = dataSetRow(current.row()); row >= 0)
                emit rowDoubleClicked(row);
            // Consumed, so the view does not also handle Enter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
