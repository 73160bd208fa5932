/*
 * Sends confirmed basket lines as an order and sorts the result. SendConfirmedOrder first reads
 * the basket again and compares its selected lines with those confirmed. It then calls
 * SiparisKaydetOnayli with the lines' text and a key, retrying a lost answer with the same key up
 * to kConfirmedSendTries. When the server lacks that method, SendAsFirstKind saves whatever is
 * selected. If that answer is lost, it searches the customer's newer orders for one holding the
 * confirmed items. Every path returns an OrderSendResult: Saved, Refused, Changed with the current
 * basket, or Unknown.
 */
#include "basket/ordersend.h"

#include "platform/dataset/clientdataset.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"


#include <algorithm>

namespace {

using Outcome = OrderSendResult::Outcome;

double ValueOf(const ClientDataSet& rows, int row, int column)
{
    // A missing column (-1) or a null cell reads as 0, so a basket without INDIRIMTUTAR gives
    // lines with no discount.
    return column >= 0 && !rows.isNull(row, column) ? rows.value(row, column).toDouble() : 0.0;
}

// "Sepetiniz değişti…": the server's refusal of lines that are no longer as confirmed.
bool SaysBasketChanged(const CallFailure& failure)
{
    // Only server errors whose text begins this way count; a broken connection never does.
    return failure.kind() == CallFailure::Kind::ServerError && failure.text().startsWith(QLatin1String("Sepetiniz değişti"));
}

OrderSendResult Refused(const CallFailure& failure)
{
    OrderSendResult result;
    result.outcome = Outcome::Refused;
    result.failure = failure.message();
    return result;
}

CallResult<DataTable> ReadBasket(const CallTarget& target)
{
    return CallServer(target, CallOptions::Quiet(), [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
        return proxy.SepetVer2(bilgi.CARINO());
    });
}

std::vector<ConfirmedLine> SelectedLinesOfTable(DataTable table)
{
    ClientDataSet rows;
    rows.setData(std::move(table));
    return SelectedLinesOf(rows);
}

// The basket as it is now, the server having said that it is no longer
// what was confirmed.
OrderSendResult ChangedBasket(const CallTarget& target)
{
    CallResult<DataTable> basket = ReadBasket(target);
    if (!basket)
        return Refused(basket.failure());
    OrderSendResult result;
    result.outcome = Outcome::Changed;
    result.basket = std::move(*basket);
    return result;
}

// The highest order number of the customer; none when it cannot be read.
std::optional<qint32> LastOrderNo(const CallTarget& target)
{
    const CallResult<qint32> last =
        CallServer(target, CallOptions::Quiet(), [](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            ClientDataSet orders;
            orders.setData(proxy.OncekiSiparisler(bilgi.CARINO()));
            const int idno = orders.fieldIndex(QStringLiteral("IDNO"));
            // Starting at 0 means a customer with no orders, or no IDNO field, gives 0, so any
            // order found later counts as new.
            qint32 most = 0;
            for (int row = 0; idno >= 0 && row < orders.recordCount(); ++row)
                most = std::max(most, qint32(ValueOf(orders, row, idno)));
            return most;
        });
    return last ? std::optional<qint32>(*last) : std::nullopt;
}

// An order newer than `before` holding the confirmed items and quantities.
std::optional<qint32> NewOrderOf(const CallTarget& target, qint32 before, const std::vector<ConfirmedLine>& confirmed)
{
    const CallResult<qint32> found =
        CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            ClientDataSet orders;
            orders.setData(proxy.OncekiSiparisler(bilgi.CARINO()));
            const int idnoField = orders.fieldIndex(QStringLiteral("IDNO"));
            std::vector<std::pair<qint32, double>> wanted;
            for (const ConfirmedLine& l : confirmed)
                wanted.emplace_back(l.stokNo, l.miktar);
            // Both sides are sorted, so the order of lines does not matter, and quantities are
            // compared as exact doubles.
            std::sort(wanted.begin(), wanted.end());
            for (int row = 0; idnoField >= 0 && row < orders.recordCount(); ++row) {
                const qint32 idno = qint32(ValueOf(orders, row, idnoField));
                // Only orders newer than before are opened, with one SiparisAyrintisi2 call each.
                if (idno <= before)
                    continue;
                ClientDataSet lines;
                lines.setData(proxy.SiparisAyrintisi2(bilgi.CARINO(), idno));
                const int stok = lines.fieldIndex(QStringLiteral("STOKNO"));
                const int miktar = lines.fieldIndex(QStringLiteral("MIKTAR"));
                std::vector<std::pair<qint32, double>> held;
                for (int l = 0; l < lines.recordCount(); ++l)
                    held.emplace_back(qint32(ValueOf(lines, l, stok)), ValueOf(lines, l, miktar));
                std::sort(held.begin(), held.end());
                // The whole set must match. Confirmed (7,2) and (3,1) match an order holding (3,1)
                // and (7,2), but not one with an extra line.
                if (held == wanted)
                    return idno;
            }
            // 0 means no order was found, and the caller counts only a number above 0.
            return qint32(0);
        });
    if (!found)
        return std::nullopt;
    return *found;
}

// A server of the first kind orders whatever is selected in its basket.
OrderSendResult SendAsFirstKind(const CallTarget& target, const std::vector<ConfirmedLine>& confirmed,
                                const OrderChoices& choices)
{
    // The last order number is read before the save so a new order can be recognised. If it cannot
    // be read, a lost answer stays Unknown.
    const std::optional<qint32> before = LastOrderNo(target);
    const CallResult<bool> recorded =
        CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
            return proxy.SiparisKaydet(CopyLoginRecord(bilgi), bilgi.CARINO(), choices.delivery, choices.cargoKind,
                                       choices.message, bilgi.Sirano(), choices.company);
        });
    OrderSendResult result;
    if (recorded) {
        // A false answer means Refused with an empty failure text.
        result.outcome = *recorded ? Outcome::Saved : Outcome::Refused;
        return result;
    }
    // Only a Broken failure leaves the outcome open; any other failure is a refusal.
    if (recorded.failure().kind() != CallFailure::Kind::Broken)
        return Refused(recorded.failure());
    // The answer was lost: the previous orders tell whether it arrived.
    result.outcome = Outcome::Unknown;
    if (before) {
        if (const std::optional<qint32> found = NewOrderOf(target, *before, confirmed); found && *found > 0) {
            result.outcome = Outcome::Saved;
            result.orderNo = *found;
        }
    }
    return result;
}

} // namespace

std::vector<ConfirmedLine> SelectedLinesOf(const ClientDataSet& sepet)
{
    const int sec = sepet.fieldIndex(QStringLiteral("SEC"));
    const int sirano = sepet.fieldIndex(QStringLiteral("SIRANO"));
    const int stokno = sepet.fieldIndex(QStringLiteral("STOKNO"));
    const int miktar = sepet.fieldIndex(QStringLiteral("MIKTAR"));
    const int tutar = sepet.fieldIndex(QStringLiteral("TUTAR"));
    const int indirim = sepet.fieldIndex(QStringLiteral("INDIRIMTUTAR"));
    std::vector<ConfirmedLine> lines;
    // Without a SEC field the basket gives no lines.
    for (int row = 0; sec >= 0 && row < sepet.recordCount(); ++row) {
        // Only rows whose SEC equals 1 are taken.
        if (qint32(ValueOf(sepet, row, sec)) != 1)
            continue;
        lines.push_back({qint32(ValueOf(sepet, row, sirano)), qint32(ValueOf(sepet, row, stokno)),
                         ValueOf(sepet, row, miktar), ToKurus(ValueOf(sepet, row, tutar)),
                         ToKurus(ValueOf(sepet, row, indirim))});
    }
    return lines;
}

OrderSendResult SendConfirmedOrder(const CallTarget& target, const std::vector<ConfirmedLine>& confirmed,
                                   const OrderChoices& choices, const QString& key)
{
    // Just before the send: is the basket still what was confirmed?
    {
        CallResult<DataTable> basket = ReadBasket(target);
        if (!basket)
            return Refused(basket.failure());
        // Any difference in the selected lines returns Changed with the basket just read, and
        // nothing is sent. Both sides come from SelectedLinesOf in row order.
        if (SelectedLinesOfTable(*basket) != confirmed) {
            OrderSendResult changed;
            changed.outcome = Outcome::Changed;
            changed.basket = std::move(*basket);
            return changed;
        }
    }
    // The text is built once, so every attempt sends the same lines with the same key.
    const QString lines = ConfirmedLinesText(confirmed);
    for (int attempt = 1;; ++attempt) {
        const CallResult<qint32> sent =
            CallServer(target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy, const TSonucBilgisi& bilgi) {
                return proxy.SiparisKaydetOnayli(CopyLoginRecord(bilgi), bilgi.CARINO(), choices.delivery,
                                                 choices.cargoKind, choices.message, bilgi.Sirano(), choices.company,
                                                 lines, key);
            });
        if (sent) {
            OrderSendResult result;
            // A positive answer is the new order's number, and 0 or less is Refused; orderNo is
            // set either way.
            result.outcome = *sent > 0 ? Outcome::Saved : Outcome::Refused;
            result.orderNo = *sent;
            return result;
        }
        const CallFailure& failure = sent.failure();
        // The fallback sends neither the key nor the lines' text.
        if (failure.isUnknownMethod())
            return SendAsFirstKind(target, confirmed, choices);
        if (SaysBasketChanged(failure))
            return ChangedBasket(target);
        if (failure.kind() != CallFailure::Kind::Broken)
            return Refused(failure);
        // The answer was lost: the same send with the same key tells what became of it.
        if (attempt >= kConfirmedSendTries) {
            OrderSendResult unknown;
            unknown.outcome = Outcome::Unknown;
            return unknown;
        }
    }
}
