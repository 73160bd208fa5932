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

    ClientDataSet* siparis() const { return m_siparis; }
    ClientDataSet* stok() const { return m_stok; }

    QDateEdit* tarih1 = nullptr;
    QDateEdit* tarih2 = nullptr;
    QPushButton* showButton = nullptr;
    QTabWidget* pageControl = nullptr;
    QWidget* tabsiparis = nullptr;
    QWidget* tabstok = nullptr;
    DataGrid* ordersGrid = nullptr; // orders
    DataGrid* soldStockGrid = nullptr; // sold stock

private:
    using ReportFetch = std::function<DataTable(ServerMethodsClient&, double from, double to)>;
    void LoadOrdersReport();
    void LoadSoldStocksReport();
    void load(ClientDataSet& target, DataGrid& grid, ReportFetch fetch);

    CallTarget bag; // the window's own clone of the main connection
    std::shared_ptr<const TSonucBilgisi> sbilgi;
    CallsUnderWay* m_calls = nullptr;
    ClientDataSet* m_siparis = nullptr;
    ClientDataSet* m_stok = nullptr;
};
