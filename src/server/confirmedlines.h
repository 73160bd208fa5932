#pragma once

#include "server/moneytotals.h"

#include <QString>

#include <vector>

// A basket line as the person confirmed it for an order, and the form the
// confirmed lines take on the wire (`_satirlar` of SiparisKaydetOnayli): a
// JSON array of {SIRANO, MIKTAR, TUTAR, INDIRIMTUTAR}. The client writes it
// and the reference server reads it with these two functions.
struct ConfirmedLine {
    qint32 sirano = 0;
    qint32 stokNo = 0; // the client's own: not sent
    double miktar = 0;
    Kurus tutar = 0;
    Kurus indirim = 0;

    bool operator==(const ConfirmedLine&) const = default;
};

QString ConfirmedLinesText(const std::vector<ConfirmedLine>& lines);
// Throws std::invalid_argument naming what is wrong: not an array of lines,
// a line without SIRANO or MIKTAR, no line at all.
std::vector<ConfirmedLine> ConfirmedLinesOf(const QString& text);
