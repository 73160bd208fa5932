#include "basket/basketcalls.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datatable.h"
#include "server/proxim.h"

namespace {

QVariant ValueAt(const DataTable& table, int row, const char* name)
{
    const int column = table.indexOf(QString::fromLatin1(name));
    if (column < 0 || row < 0 || row >= table.rowCount())
        return {};
    return table.column(column).value(row);
}

QString Text(const DataTable& table, int row, const char* name)
{
    return ValueAt(table, row, name).toString();
}

double Number(const DataTable& table, int row, const char* name)
{
    return ValueAt(table, row, name).toDouble();
}

qint32 Whole(const DataTable& table, int row, const char* name)
{
    return qint32(ValueAt(table, row, name).toLongLong());
}

} // namespace

BasketItem BasketItemAt(const DataTable& list, int row)
{
    BasketItem item;
    item.stokNo = Whole(list, row, "STOK_STOKNO");
    item.barkod = Text(list, row, "BARKOD");
    item.adi = Text(list, row, "ADI");
    item.kdv = Whole(list, row, "KDV");
    item.fiyat = Number(list, row, "FIYAT");
    item.ind1 = Number(list, row, "IND1");
    item.ind2 = Number(list, row, "IND2");
    item.ind3 = Number(list, row, "IND3");
    item.ind4 = Number(list, row, "IND4");
    item.k = Whole(list, row, "K");
    return item;
}

BasketItem BasketItemOfCurrentRow(const ClientDataSet& list)
{
    return BasketItemAt(list.data(), list.currentRow());
}

BasketLineValues BasketLineAt(const DataTable& basket, int row)
{
    BasketLineValues line;
    line.sirano = Whole(basket, row, "SIRANO");
    line.stokNo = Whole(basket, row, "STOKNO");
    line.barkod = Text(basket, row, "BARKOD");
    line.stokadi = Text(basket, row, "STOKADI");
    line.kdv = Whole(basket, row, "KDV");
    line.miktar = Number(basket, row, "MIKTAR");
    line.fiyat = Number(basket, row, "FIYAT");
    line.ind1 = Number(basket, row, "INDIRIMORANI1");
    line.ind2 = Number(basket, row, "INDIRIMORANI2");
    line.ind3 = Number(basket, row, "INDIRIMORANI3");
    line.ind4 = Number(basket, row, "INDIRIMORANI4");
    return line;
}

BasketLineValues BasketLineOfCurrentRow(const ClientDataSet& basket)
{
    return BasketLineAt(basket.data(), basket.currentRow());
}

qint32 SendNewBasketLine(TServerMethods1Client& proxy, const TSonucBilgisi& sbilgi, const BasketItem& item,
                         double quantity)
{
    return proxy.SepetEkle2(CopyLoginRecord(sbilgi), sbilgi.CARINO(), item.stokNo, item.barkod, item.adi, quantity,
                            item.kdv, item.fiyat, item.ind1, sbilgi.Sirano(), item.k, item.ind2, item.ind3, item.ind4);
}

qint32 SendBasketLineChange(TServerMethods1Client& proxy, const TSonucBilgisi& sbilgi, const BasketLineValues& line,
                            double quantity, double unitPrice)
{
    return proxy.SepetGuncelle2(CopyLoginRecord(sbilgi), sbilgi.CARINO(), 0, line.barkod, line.stokadi, quantity,
                                line.kdv, unitPrice, line.ind1, sbilgi.Sirano(), line.sirano, line.ind2, line.ind3,
                                line.ind4);
}
