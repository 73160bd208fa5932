#pragma once

#include "platform/dataset/datatable.h"
#include "server/confirmedlines.h"
#include "server/moneytotals.h"

#include <QString>

#include <optional>
#include <vector>

class CallTarget;
class ClientDataSet;

// Sending an order exactly as the person confirmed it. The basket is read
// again just before the send; lines that differ from what was confirmed are
// shown and asked about again, never ordered unseen. A server that offers
// the confirmed send (SiparisKaydetOnayli) gets the confirmed lines and a
// request key, so a send repeated after a lost answer makes no second order;
// a server of the first kind gets SiparisKaydet, and after a lost answer the
// previous orders tell whether it arrived. Nothing here touches a window: it
// runs on a worker.

// The selected lines (SEC = 1) of a basket packet, in its order.
std::vector<ConfirmedLine> SelectedLinesOf(const ClientDataSet& sepet);

// What the person chose for the order.
struct OrderChoices {
    qint32 delivery = 0;  // delivery kind id
    qint32 cargoKind = 0; // cargo kind id
    qint32 company = 0;   // cargo company id
    QString message;
};

struct OrderSendResult {
    enum class Outcome {
        Saved,   // the server has the order (orderNo when it said which)
        Refused, // the server has no order: refused, or nothing reached it
        Changed, // the basket is no longer what was confirmed: `basket` is it now; nothing was ordered
        Unknown, // the answer was lost and whether the order arrived cannot be told
    };
    Outcome outcome = Outcome::Refused;
    qint32 orderNo = 0;
    // Refused: what to tell before the failure message (the connection
    // message, the server's words); empty: nothing more.
    QString failure;
    std::optional<DataTable> basket;
};

// What the person is told when the answer to a send was lost and whether
// the order arrived cannot be told.
inline const QString kOrderMayHaveArrived = QStringLiteral(
    "Siparişinizin sunucuya ulaşıp ulaşmadığı anlaşılamadı. Lütfen yeniden göndermeden önce "
    "\"Önceki Siparişler\" sekmesinden siparişinizin kaydedilip kaydedilmediğine bakınız.");

// How often a confirmed send is tried with its key after its answer was lost.
inline constexpr int kConfirmedSendTries = 3;

OrderSendResult SendConfirmedOrder(const CallTarget& target, const std::vector<ConfirmedLine>& confirmed,
                                   const OrderChoices& choices, const QString& key);
