#pragma once

#include "frame/gridwindow.h"

// "Sipariş Hareketleri": every order line of the customer, or those of one
// stock item; read-only, with the spreadsheet export.
class AllOrdersWindow : public GridWindow {
    Q_OBJECT
public:
    AllOrdersWindow(Session& session, int stokno, QWidget* parent = nullptr);

    // The columns the kind of user sees: "Eldeki" for salespersons, no "Durum" for kind 3.
    void applyUserType(int musteriTipi);
    // The lines as the server sent them.
    void showLines(DataTable lines);
    void placeOnScreen();

    int stokno() const { return m_stokno; }

private:
    int m_stokno = 0;
};

// "Tüm Siparişler" (stokno 0) and "Siparişleri Göster" (one stock item): the
// lines fetched off the main thread while `starter` is marked busy, then the
// window shown modally; it does not open when they cannot be had (reported).
void ShowAllOrders(Session& session, QWidget* starter, int stokno);
