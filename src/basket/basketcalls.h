#pragma once

#include <QString>

class ClientDataSet;
class DataTable;
class TServerMethods1Client;
class TSonucBilgisi;

// What a new basket line takes from a row of the stock, new-products or
// campaign list; a field the packet lacks reads as empty or 0.
struct BasketItem {
    qint32 stokNo = 0;
    QString barkod;
    QString adi;
    qint32 kdv = 0;
    double fiyat = 0;
    double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
    qint32 k = 0; // campaign mark
};

BasketItem BasketItemAt(const DataTable& list, int row);
BasketItem BasketItemOfCurrentRow(const ClientDataSet& list);

// What a change of a basket line sends besides the new quantity and price:
// the line's own values, read from a row of the basket.
struct BasketLineValues {
    qint32 sirano = 0;
    qint32 stokNo = 0;
    QString barkod;
    QString stokadi;
    qint32 kdv = 0;
    double miktar = 0;
    double fiyat = 0;
    double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
};

BasketLineValues BasketLineAt(const DataTable& basket, int row);
BasketLineValues BasketLineOfCurrentRow(const ClientDataSet& basket);

// The two calls that put items into the basket, for every path that does
// (the add-to-basket dialog, the quick order, reordering). Each answers the
// server's 1 for a line it took; made inside a call frame.
qint32 SendNewBasketLine(TServerMethods1Client& proxy, const TSonucBilgisi& sbilgi, const BasketItem& item,
                         double quantity);
qint32 SendBasketLineChange(TServerMethods1Client& proxy, const TSonucBilgisi& sbilgi, const BasketLineValues& line,
                            double quantity, double unitPrice);
