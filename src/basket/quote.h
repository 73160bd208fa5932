#pragma once

#include "server/basketitems.h"
#include "server/moneytotals.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// A price quote for the dealer's own customer (a garage, a car owner), made
// from basket lines: the dealer's net price with a markup. The dealer's own
// price never leaves this module except as the base of the markup.
struct QuoteLine {
    QString code; // the barcode
    QString name;
    QString maker;
    double quantity = 0;
    double dealerNet = 0; // the dealer's net unit price (what the dealer pays)
    double vatRate = 0;   // percent
    std::optional<double> markup; // percent; the quote's own when not set
};

QuoteLine QuoteLineOf(const BasketLine& line);

// The prices of one line on the quote, to the kuruş.
struct QuotedLine {
    double markup = 0;    // percent, as applied
    double unitPrice = 0; // after the markup, with VAT when the quote shows VAT
    double amount = 0;    // unit price × quantity
    double netAmount = 0; // the amount without VAT
    double vat = 0;       // the amount's VAT
};

struct QuoteTotals {
    double net = 0;   // sum of the lines' net amounts
    double vat = 0;   // sum of the lines' VAT
    double total = 0; // net + VAT: what the customer pays
};

struct PricedQuote {
    std::vector<QuotedLine> lines;
    QuoteTotals totals;
};

// Prices every line: unit price = dealer's net × (1 + markup), with VAT when
// `withVat`, rounded to the kuruş; a line's amount is its rounded unit price
// times its quantity, rounded; the totals are the sums of the lines, worked
// out in whole kuruş so that they equal the sum of what the lines show.
PricedQuote PriceQuote(const std::vector<QuoteLine>& lines, double markup, bool withVat);

// Everything the quote's document shows.
struct QuoteDocument {
    QString firmName;
    QStringList firmAddress; // lines under the name
    QString customerName;
    QString customerPhone;
    QDate date;
    QDate validUntil;
    QString note;
    bool withVat = true;
    std::vector<QuoteLine> lines;
    PricedQuote priced;
};

// Writes the quote as a PDF, one page per 20 lines, in Turkish; false when
// the file cannot be written.
bool WriteQuotePdf(const QString& path, const QuoteDocument& quote);

// The file name a quote is saved under in the Documents folder: the
// customer and the day, with "_2", "_3", … for a later quote of that
// customer on that day (number 1 has none).
QString QuoteFileName(const QString& customerName, const QDate& date, int number = 1);

// The path of the next quote of that customer on that day in `folder`: one
// that does not exist yet, so that no earlier quote is written over.
QString FreeQuotePath(const QString& folder, const QString& customerName, const QDate& date);
