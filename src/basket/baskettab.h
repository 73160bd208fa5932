#pragma once

#include "frame/gridtabscreen.h"
#include "server/basketitems.h"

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

    // Loads the basket; false (the lines stay as they were) when the server
    // could not be reached or answered no basket.
    bool LoadBasket();
    void ComputeBasketTotals();
    void FitBasketColumns();
    // "Hepsini Seç", "Seçimleri Kaldır": one call per line.
    void Button4Click();
    void Button5Click();
    bool UpdateLineSelection(int sirano, int flag);
    // "Satır Değiştir" and the double click: the "Seç" cell toggles the line,
    // any other cell opens the line in the add-to-basket dialog.
    void Deitir1Click();
    void cxGridDBTableView1DblClick();
    void SatrSil1Click();
    void HepsiniSil1Click();
    // "Excel Kaydet".
    void Button2Click();
    // "Hızlı Sipariş": a list of part codes into the basket.
    void hizliSiparisClick();
    // "Teklif Hazırla": a price quote of the basket's lines for the dealer's customer.
    void teklifHazirlaClick();
    // The basket is loaded again whenever the quick order has sent lines.
    void follow(QuickOrder& order);
    // "Tekrar Sipariş Ver": every line of an earlier order into the basket
    // at today's prices; lines whose item is no longer offered are named in
    // one message; then the basket is shown. False when a reorder still runs.
    bool Reorder(const std::vector<OrderedLine>& orderLines);
    bool isReordering() const { return m_reorder != nullptr; }
    // Starts the overdue check; its text lands in lbluyarbakiye.
    void CariBakiyeUyariBak();

    // Another customer was chosen: their basket and warning are shown.
    void CustomerChanged();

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
    void OpenFromList(const StockItem& item, List kind);
    // The add-to-basket dialog on the basket line with that number.
    void EditBasketLine(int sirano);

    OrderPanel* orderPanel() const { return m_order; }

signals:
    // The overdue check has written its answer (tests wait for it).
    void overdueWarningShown();
    // A reorder has ended (its message answered) and the basket is in front.
    void reorderFinished();

protected:
    void shown() override; // ssepetShow

private:
    void SelectAll(int flag);
    bool SetSelection(int row, int flag);

    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* hizliSiparis = nullptr;
    QPushButton* teklifHazirla = nullptr;
    QLabel* lbluyarbakiye = nullptr;
    OrderPanel* m_order = nullptr;
    BasketLines* m_lines = nullptr;
    QuickOrder* m_reorder = nullptr;
    void finishReorder();
};
