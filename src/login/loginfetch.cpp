/*
 * Runs the login's two server calls on a worker, showing nothing. FetchMachineRecordFor asks
 * BuyukGetir for this machine and returns the record or a failure text. CheckCredentialsFor, only
 * for a machine the server knows, asks GirisDogrula and sorts the outcome into a Check value. Both
 * overwrite the machine fields with this machine's own identity.
 */
#include "login/loginfetch.h"

#include "login/machineinfo.h"
#include "server/reconnect.h"
#include "server/servermethodsclient.h"
#include "server/servercall.h"

namespace {

// The machine fields are always this machine's own, whatever the server sent.
void StampThisMachine(TSonucBilgisi& record, const QString& externalAddress)
{
    record.setBilgiSayarAdi(GetComputerNameText());
    record.setBilgisayarKullanici(GetWindowsUserName());
    record.setIcip(GetLocalIpAddress());
    record.setBILGISAYARID(GetMachineId());
    record.setDisip(externalAddress);
}

} // namespace

LoginFetch FetchMachineRecordFor(const CallTarget& target, const QString& idsi)
{
    LoginFetch fetched;
    CallResult<std::optional<TSonucBilgisi>> answer = CallServer(
        target, CallOptions::Quiet(), [&](ServerMethodsClient& proxy) { return proxy.BuyukGetir(idsi); });
    if (!answer) {
        // An unopened connection reports its message only when it differs from the standard
        // connection text, so a plain outage leaves failure empty; a broken call gives its raw
        // text.
        if (answer.failure().kind() != CallFailure::Kind::NotOpened)
            fetched.failure = answer.failure().kind() == CallFailure::Kind::Broken ? answer.failure().text()
                                                                                  : answer.failure().message();
        else if (!answer.failure().message().isEmpty() && answer.failure().message() != kConnectionFailureText)
            fetched.failure = answer.failure().message(); // the certificate, say
        return fetched;
    }
    if (!*answer) {
        // The server always answers a record (Varmi false for an unknown
        // machine); an empty answer is a fault of the server.
        fetched.failure = QStringLiteral("Sunucudan kullanıcı bilgisi gelmedi.");
        return fetched;
    }
    // Stamped with an empty external address; continueLogin sets the real one later.
    StampThisMachine(fetched.record.emplace(**answer), QString());
    return fetched;
}

void CheckCredentialsFor(LoginFetch& fetched, const CallTarget& target, const QString& idsi, const QString& user,
                         const QString& password)
{
    if (!fetched.record || !fetched.record->Varmi())
        return; // an unknown machine never reaches the credential check

    CallResult<std::optional<TSonucBilgisi>> checked =
        CallServer(target, CallOptions::Quiet(CallOptions::Open::Plain),
                   [&](ServerMethodsClient& proxy) { return proxy.GirisDogrula(idsi, user, password); });
    // A record means Passed; success with no record is Failed with no text; an unknown method is a
    // server of the first kind; a server error is Refused with its message.
    if (checked && *checked) {
        fetched.check = LoginFetch::Check::Passed;
        // The account gets the external address already stamped on the record.
        StampThisMachine(fetched.account.emplace(**checked), fetched.record->Disip());
    } else if (checked) {
        fetched.check = LoginFetch::Check::Failed;
    } else if (checked.failure().isUnknownMethod()) {
        fetched.check = LoginFetch::Check::NotOffered;
    } else if (checked.failure().kind() == CallFailure::Kind::ServerError) {
        fetched.check = LoginFetch::Check::Refused;
        fetched.refusal = checked.failure().message();
    } else {
        fetched.check = LoginFetch::Check::Failed;
        fetched.failure = checked.failure().message();
    }
}
