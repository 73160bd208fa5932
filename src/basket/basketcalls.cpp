/*
 * Wraps the server's basket methods. Each function copies the login record, adds the account and
 * company numbers from it, and returns the server's answer unchanged. An addition first tries
 * SepetMiktarEkle and switches to a full line change, for that server and for good, once the
 * server reports the method unknown.
 */
#include "basket/basketcalls.h"

#include "platform/dsclient/servercallerror.h"
#include "platform/dsclient/dsconnection.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"

#include <QSet>
#include <QtMath>

#include <mutex>

namespace {

// The VAT rate goes as a whole number.
qint32 WholeRate(double kdv)
{
    // qRound64 rounds to the nearest whole number: 18.0 gives 18 and 7.6 gives 8.
    return qint32(qRound64(kdv));
}

} // namespace

qint32 SendNewBasketLine(ServerMethodsClient& proxy, const TSonucBilgisi& loginRecord, const StockItem& item,
                         double quantity)
{
    return proxy.SepetEkle2(CopyLoginRecord(loginRecord), loginRecord.CARINO(), item.stokNo, item.barkod, item.adi, quantity,
                            WholeRate(item.kdv), item.fiyat, item.ind1, loginRecord.Sirano(), item.k, item.ind2, item.ind3,
                            item.ind4);
}

qint32 SendBasketLineChange(ServerMethodsClient& proxy, const TSonucBilgisi& loginRecord, const BasketLine& line,
                            double quantity, double unitPrice)
{
    // This passes 0 where SendNewBasketLine passes the stock number, and line.sirano to name the
    // existing line.
    return proxy.SepetGuncelle2(CopyLoginRecord(loginRecord), loginRecord.CARINO(), 0, line.barkod, line.stokAdi, quantity,
                                WholeRate(line.kdv), unitPrice, line.ind1, loginRecord.Sirano(), line.sirano, line.ind2,
                                line.ind3, line.ind4);
}

qint32 SendBasketLineAddition(ServerMethodsClient& proxy, const TSonucBilgisi& loginRecord, const BasketLine& line,
                              double added)
{
    // A server that has said it lacks the method is not asked again.
    static std::mutex lock;
    // The set is keyed by REST base URL and shared by all threads under the mutex; it only grows
    // for the life of the process.
    static QSet<QString> serversWithout;
    const QString server = proxy.connection().restBaseUrl();
    bool lacking = false;
    {
        std::lock_guard guard(lock);
        lacking = serversWithout.contains(server);
    }
    if (!lacking) {
        try {
            return proxy.SepetMiktarEkle(CopyLoginRecord(loginRecord), line.sirano, added);
        } catch (const dsclient::ServerCallError& error) {
            // Only a server error whose text says the method is unknown is absorbed; every other
            // failure propagates to the caller.
            if (error.kind() != dsclient::ServerCallError::Kind::ServerError || !SaysUnknownMethod(error.serverText()))
                throw;
            std::lock_guard guard(lock);
            serversWithout.insert(server);
        }
    }
    // The fallback sends an absolute quantity: 5 read plus 2 added goes to the server as 7.
    return SendBasketLineChange(proxy, loginRecord, line, line.miktar + added, line.birimFiyat);
}
