#pragma once

#include "server/failurenotice.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <stdexcept>
#include <vector>

class DataTable;

// The values that go into the basket, each read once from a row of the
// packet it comes from. Screens hand these values to each other, never their
// datasets or cursors.

// A packet lacks a field the client reads: its rows cannot be used.
class MissingFieldError : public std::runtime_error {
public:
    explicit MissingFieldError(const QString& field);
    const QString& field() const { return m_field; }
    // What the user is told.
    QString text() const;

private:
    QString m_field;
};

// An item of the stock, new-products or campaign list, as it goes into the
// basket and as the add-to-basket dialog shows it. In the campaign packet
// `fiyat` is the campaign price.
struct StockItem {
    qint32 stokNo = 0;
    QString barkod;
    QString adi;
    QString marka;
    QString model;
    QString finishKod;
    double kdv = 0; // VAT rate in percent
    double fiyat = 0;
    double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
    QString indirimYazi;
    double netFiyat = 0;
    double kdvDahil = 0;
    qint32 k = 0;    // campaign mark: greater than 0 on campaign
    QVariant durum;  // stock state code; null where the packet has none (the new-products list)
};

// The item of `row` of a stock, new-products or campaign packet; throws
// MissingFieldError when the packet lacks a field the basket needs.
StockItem StockItemAt(const DataTable& list, int row);

// A line of the basket as the server holds it.
struct BasketLine {
    qint32 sirano = 0; // the line's number in every basket call
    qint32 stokNo = 0;
    QString barkod;
    QString stokAdi;
    QString marka;
    QString model;
    QString finishKod;
    double miktar = 0;
    double birimFiyat = 0; // unit price before discounts
    double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
    QString indirimYazi;
    double indirimTutar = 0;
    double netBirimFiyat = 0;
    double kdv = 0;
};

// The line of `row` of a basket packet; throws MissingFieldError.
BasketLine BasketLineAt(const DataTable& basket, int row);

// A line of an earlier order, as ordering it again needs it.
struct OrderedLine {
    qint32 stokNo = 0;
    QString barkod;
    QString stokAdi;
    double miktar = 0;
};

// The line of `row` of an order's lines; throws MissingFieldError.
OrderedLine OrderedLineAt(const DataTable& orderLines, int row);

// Every line of an order's lines; throws MissingFieldError.
std::vector<OrderedLine> OrderedLinesOf(const DataTable& orderLines);

// Runs `read`; a packet that lacks a field is told once through the failure
// notice and gives nothing.
template <class Read>
auto ReadReporting(Read read) -> std::optional<decltype(read())>
{
    try {
        return read();
    } catch (const MissingFieldError& e) {
        failurenotice::Show(e.text());
        return std::nullopt;
    }
}
