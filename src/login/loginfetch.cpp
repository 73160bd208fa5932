#include "login/loginfetch.h"

#include "login/externalip.h"
#include "login/utils.h"
#include "server/proxim.h"
#include "server/servercall.h"

LoginFetch FetchLoginRecordFor(const CallTarget& target, const QString& idsi, const std::atomic_bool& cancelled)
{
    LoginFetch fetched;
    CallResult<std::optional<TSonucBilgisi>> answer = CallServer(
        target, CallOptions::Quiet(), [&](TServerMethods1Client& proxy) { return proxy.BuyukGetir(idsi); });
    if (!answer) {
        if (answer.failure().kind() != CallFailure::Kind::NotOpened)
            fetched.failure = answer.failure().kind() == CallFailure::Kind::Broken ? answer.failure().text()
                                                                                  : answer.failure().message();
        return fetched;
    }
    if (!*answer) {
        // The server always answers a record (Varmi false for an unknown
        // machine); an empty answer is a fault of the server.
        fetched.failure = QStringLiteral("Sunucudan kullanıcı bilgisi gelmedi.");
        return fetched;
    }
    TSonucBilgisi& record = fetched.record.emplace(**answer);
    // The machine fields are always this machine's own, whatever the server sent.
    record.setBilgiSayarAdi(GetComputerNameText());
    record.setBilgisayarKullanici(GetWindowsUserName());
    record.setIcip(GetLocalIpAddress());
    record.setBILGISAYARID(GetMachineId());
    record.setDisip(GetExternalIp(cancelled));
    return fetched;
}
