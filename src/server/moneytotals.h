#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

class ClientDataSet;

// Every total of lines the program shows (the basket, the order
// confirmation, an order's detail, the open balances, the price quote) is
// worked out here, in whole kuruş: a total is the sum of what its lines
// show, to the kuruş, and each line's VAT is its own (its VERGITUTARI, or its
// net at its own KDV rate), never one rate for all.
using Kurus = qint64;

// The amount to the kuruş, halves away from zero on its 15-digit decimal
// form (as RoundTwoDecimals rounds).
Kurus ToKurus(double amount);
double FromKurus(Kurus amount);

// The VAT of a net amount at a rate in percent, to the kuruş.
Kurus VatAtRate(Kurus net, double ratePercent);

// What one line adds to the totals.
struct LineMoney {
    Kurus amount = 0;   // before discounts
    Kurus discount = 0; // its discount amount
    Kurus vat = 0;      // its VAT
};

struct MoneyTotals {
    Kurus total = 0;    // T: the amounts before discounts
    Kurus discount = 0; // D: the discounts
    Kurus net = 0;      // N = T − D
    Kurus vat = 0;      // V: the lines' own VAT
    Kurus grand = 0;    // G = N + V

    double toplam() const { return FromKurus(total); }
    double indirim() const { return FromKurus(discount); }
    double ara() const { return FromKurus(net); }
    double vergi() const { return FromKurus(vat); }
    double genel() const { return FromKurus(grand); }
};

MoneyTotals SumLines(const std::vector<LineMoney>& lines);

// The lines of a packet that `counts` takes (all without it): TUTAR,
// INDIRIMTUTAR and VERGITUTARI, or, without VERGITUTARI, the net at KDV.
MoneyTotals SumRows(const ClientDataSet& rows, const std::function<bool(int row)>& counts = {});
