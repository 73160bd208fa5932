#pragma once

#include <QString>

#include <optional>

// What the distributor charges a customer: the one rule behind the stock
// lists a customer is shown and the basket lines stored for it, so a line is
// worth what the list said, whatever a caller sends.
namespace appserver {

class Connection;

// Campaign prices apply to every customer but those of dealer kind 4, who see
// no campaigns; customer 0 (a salesperson who has not chosen) sees them.
bool CampaignsApply(Connection& db, int carino);

// The SELECT of the stock, new-products and campaign packets, priced for a
// customer with or without campaigns, followed by `where` (and its ORDER BY).
QString PricedStockSelect(const QString& where, bool campaigns);

// An item as a customer buys it.
struct ItemTerms {
    QString barkod;
    QString adi;
    double kdv = 0;
    double fiyat = 0; // the list price, or the campaign price where it applies
    double ind1 = 0, ind2 = 0, ind3 = 0, ind4 = 0;
    int k = 0; // campaign mark
};

// The terms of item `stokno` for customer `carino`; none for an unknown item.
std::optional<ItemTerms> DistributorTerms(Connection& db, int stokno, int carino);

} // namespace appserver
