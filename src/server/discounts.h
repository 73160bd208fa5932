#pragma once

// What the successive discounts of a line give.
struct DiscountResult {
    double discountAmount = 0; // gross − net, not rounded
    double netAmount = 0;      // the net, rounded to two decimals
    double netUnitPrice = 0;   // the net amount per piece, rounded; 0 for no pieces
};

// Applies the four rates (percent) one after the other to the gross amount;
// a rate of 0 or below is skipped, never applied as a surcharge.
DiscountResult ApplyDiscounts(double gross, double rate1, double rate2, double rate3, double rate4, double quantity);
