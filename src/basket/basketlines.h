#pragma once

#include "server/basketitems.h"

#include <QObject>

class QWidget;
class Session;
class AddToBasketDialog;

// Puts items into the basket and changes its lines through the add-to-basket
// dialog: a new line for an item of the stock, new-products or campaign list,
// or a change of a basket line. The server answers 1 for a line it took; the
// basket is then to be loaded again, which basketChanged() asks for.
class BasketLines : public QObject {
    Q_OBJECT
public:
    BasketLines(Session& session, QWidget* window, QObject* parent = nullptr);

    void addFromStockList(const StockItem& item);
    void addFromNewList(const StockItem& item);
    void addFromCampaignList(const StockItem& item);
    void editBasketLine(const BasketLine& line);

    // The server calls, in the background; each reports its own failures.
    void addBasketLine(const StockItem& item, double quantity);
    void updateBasketLine(const BasketLine& line, double quantity, double unitPrice);
    // The item's picture from the server, shown in the open dialog when it comes.
    void loadStockPicture(int stokNo, AddToBasketDialog& dialog);

signals:
    // A line is being sent; the change has ended (whatever its result).
    void changeStarted();
    void changeEnded();
    // The server took a line: the basket is to be loaded again.
    void basketChanged();

private:
    Session& m_session;
    QWidget* m_window;
};
