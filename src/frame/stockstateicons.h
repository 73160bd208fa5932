#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QVariant>

struct ColumnSpec;

// Stock state codes (DURUM) of the stock lists: 0 none, 1 in stock, 2 call us,
// 3 on the way, 4 special order, 5 being supplied, 6 running low. Any other
// value (an empty field included) has an icon of its own and no description.
QIcon StockStateIcon(int durum);

// The caption beside the state's icon in the legend strip, blanks included;
// empty for a code without a description.
QString StockStateLegendLabel(int durum);

// What a state value means ("Var", "Azalıyor", "Yok", ...), as tooltips,
// filters and exports say it; empty for a value without a description.
QString StockStateMeaning(const QVariant& durum);

// The legend's heading and the codes it explains, in the order they are shown.
QString StockStateLegendHeading();
QList<int> StockStateLegendOrder();

// Makes a grid column of stock state codes (DURUM) show the state's icon,
// centred, and filter by what the states mean.
void UseStockStateIcons(ColumnSpec& spec);
