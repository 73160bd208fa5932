#pragma once

#include "server/basketitems.h"

class ServerMethodsClient;
class TSonucBilgisi;

// The two calls that put items into the basket, for every path that does
// (the add-to-basket dialog, the quick order, reordering). Each answers the
// server's 1 for a line it took; made inside a call frame.

// A new line of `item`: the server gets the item's own price, rates, VAT and
// campaign mark, and the quantity.
qint32 SendNewBasketLine(ServerMethodsClient& proxy, const TSonucBilgisi& loginRecord, const StockItem& item,
                         double quantity);
// A change of `line`: its new quantity and unit price, with the line's own
// rates, VAT and names.
qint32 SendBasketLineChange(ServerMethodsClient& proxy, const TSonucBilgisi& loginRecord, const BasketLine& line,
                            double quantity, double unitPrice);
// `added` more of `line`, applied by the server as one change so that
// additions made at once by several clients all count (SepetMiktarEkle); a
// server of the first kind gets the line's quantity as read plus `added`.
qint32 SendBasketLineAddition(ServerMethodsClient& proxy, const TSonucBilgisi& loginRecord, const BasketLine& line,
                              double added);
