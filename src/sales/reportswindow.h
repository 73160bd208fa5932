#pragma once

#include "server/servercall.h"

#include <QDialog>

#include <functional>
#include <memory>

class CallsUnderWay;
class ClientDataSet;
class DataGrid;
class DataTable;
class QDateEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class Session;
class ServerMethodsClient;
class TSonucBilgisi;

// "Raporlar" of the salespersons: for a date range, the orders taken grouped
// by salesperson (each group collapsed, its footer summing TUTAR and counting
// the rows) and the stock items sold, both computed by the server. The window
// has its own clone of the main connection and asks off the main thread, one
// report at a time ("Göster" marked busy meanwhile); a connection that cannot
// be opened leaves the grids as they were, without a message.
class ReportsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportsWindow(Session& session, QWidget* parent = nullptr);
    ~ReportsWindow() override;

    void onShowClicked(); // "Göster": the report of the active tab
    // A report under way.
    bool isBusy() const;

    ClientDataSet* siparis() const { return m_orders; }
    ClientDataSet* stok() const { return m_soldStock; }

    QDateEdit* firstDate = nullptr;
    QDateEdit* lastDate = nullptr;
    QPushButton* showButton = nullptr;
    QTabWidget* pageControl = nullptr;
    QWidget* ordersPage = nullptr;
    QWidget* soldStockPage = nullptr;
    DataGrid* ordersGrid = nullptr; // orders
    DataGrid* soldStockGrid = nullptr; // sold stock

private:
    using ReportFetch = std::function<DataTable(ServerMethodsClient&, double from, double to)>;
    void loadOrdersReport();
    void loadSoldStocksReport();
    void load(ClientDataSet& target, DataGrid& grid, ReportFetch fetch);

    CallTarget m_connection; // the window's own clone of the main connection
    std::shared_ptr<const TSonucBilgisi> m_user;
    CallsUnderWay* m_calls = nullptr;
    ClientDataSet* m_orders = nullptr;
    ClientDataSet* m_soldStock = nullptr;
};
