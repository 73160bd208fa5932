/*
 * Works out what four successive percent discounts leave of a line's gross amount, and rounds the
 * net and the per-piece price.
 */
#include "server/discounts.h"

#include "platform/format/formatfloat.h"

DiscountResult ApplyDiscounts(double gross, double rate1, double rate2, double rate3, double rate4, double quantity)
{
    double net = gross;
    // Each rate works on what the one before left: gross 100 at 10 and 5 gives 90, then 85.5, so
    // the discount is 14.5, not 15.
    for (double rate : {rate1, rate2, rate3, rate4})
        if (rate > 0)
            net -= net * rate / 100;
    DiscountResult result;
    result.discountAmount = gross - net;
    result.netAmount = RoundTwoDecimals(net);
    result.netUnitPrice = quantity == 0 ? 0.0 : RoundTwoDecimals(result.netAmount / quantity);
    return result;
}
