#pragma once

#include "frame/gridtabscreen.h"
#include "platform/widgets/busymark.h"
#include "server/basketitems.h"

#include <functional>
#include <optional>
#include <vector>

class BasketLines;
class QuickOrder;
class OrderPanel;
class QLabel;
class QPushButton;

// The "Sepet" tab: the basket held on the server, its lines with their
// selection flags and the totals of the selected ones, changing, selecting
// and deleting lines, the spreadsheet export, the overdue warning, and the
// order panel that sends the selected lines.
class BasketTab : public GridTabScreen {
    Q_OBJECT
public:
    BasketTab(const ScreenContext& context, const TabInfo& info, QObject* parent = nullptr);
    ~BasketTab() override;

    // Loads the basket in the background; `then(loaded)` runs once the
    // basket is in (false: the server could not be reached or answered no
    // basket, and the lines stay as they were). Asked while a load runs, one
    // more load follows it and `then` hears of that one.
    void loadBasket(std::function<void(bool loaded)> then = {});
    // A load or a change of lines is under way.
    bool isBusy() const;
    // Runs `then` once nothing is under way (at once when nothing is).
    void whenSettled(std::function<void()> then);
    void showBasketTotals();
    void fitBasketColumns();
    // "Hepsini Seç", "Seçimleri Kaldır": one call per line, in one batch.
    void onSelectAllClicked();
    void onClearSelectionClicked();
    // "Satır Değiştir" and the double click: the "Seç" cell toggles the line,
    // any other cell opens the line in the add-to-basket dialog.
    void onChangeLineTriggered();
    void onGridDoubleClicked();
    void onDeleteLineTriggered();
    void onDeleteAllTriggered();
    // "Excel Kaydet".
    void onExportClicked();
    // "Hızlı Sipariş": a list of part codes into the basket.
    void onQuickOrderClicked();
    // "Teklif Hazırla": a price quote of the basket's lines for the dealer's customer.
    void onQuoteClicked();
    // The basket is loaded again whenever the quick order has sent lines.
    void follow(QuickOrder& order);
    // "Tekrar Sipariş Ver": every line of an earlier order into the basket
    // at today's prices; lines whose item is no longer offered are named in
    // one message; then the basket is shown. False when a reorder still runs.
    bool reorder(const std::vector<OrderedLine>& orderLines);
    bool isReordering() const { return m_reorder != nullptr; }
    // Starts the overdue check; its text lands in balanceWarning.
    void checkOverdueBalance();

    // Another customer was chosen: their basket and warning are shown.
    void customerChanged();

    // The line of the loaded basket with that number, read from its row (a
    // packet that lacks a field is told and gives none); the number of the
    // line that holds an item.
    std::optional<BasketLine> line(int sirano) const;
    std::optional<int> lineOfItem(int stokNo) const;

    // The lists whose items come into the basket through the dialog.
    enum class List { StockList, NewProducts, Campaign };
    // The opening rule of a list's item: its basket line when the basket
    // holds the item (the basket loaded first when it is not yet), otherwise
    // a new line from that list.
    void openFromList(const StockItem& item, List kind);
    // The add-to-basket dialog on the basket line with that number.
    void editBasketLine(int sirano);

    OrderPanel* orderPanel() const { return m_order; }

signals:
    // The overdue check has written its answer (tests wait for it).
    void overdueWarningShown();
    // A reorder has ended (its message answered) and the basket is in front.
    void reorderFinished();
    // Nothing is under way any more: no load and no change of lines.
    void settled();

protected:
    void shown() override;

private:
    void basketLoaded(bool loaded);
    void selectAll(int flag, QWidget* startedBy);
    // The tick of a line on the screen at once, then on the server; put back
    // when the server did not take it.
    void setSelection(int sirano, int flag);
    void writeSelection(int sirano, int flag);
    bool linesInFlux() const;
    void beginChange(QWidget* startedBy);
    void endChange();

    std::vector<std::function<void(bool)>> m_afterLoad;
    bool m_reloadQueued = false;
    int m_changes = 0;
    std::optional<busymark::Mark> m_busyMark;

    QPushButton* selectAllButton = nullptr;
    QPushButton* clearSelectionButton = nullptr;
    QPushButton* quickOrderButton = nullptr;
    QPushButton* quoteButton = nullptr;
    QLabel* balanceWarning = nullptr;
    OrderPanel* m_order = nullptr;
    BasketLines* m_lines = nullptr;
    QuickOrder* m_reorder = nullptr;
    void finishReorder();
};
