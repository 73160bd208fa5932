#include "authorization.h"

#include "database.h"
#include "methodcall.h"

#include "server/baglantiu.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <map>
#include <optional>
#include <vector>

namespace appserver {
namespace {

using catalogue::Direction;
using catalogue::Kind;

// What a parameter names; each belongs to one customer.
enum class Owner { Customer, Order, OrderLine, BasketLine, Movement, CardReceipt };

struct Guard {
    const char* parameter;
    Owner owner;
};

struct Policy {
    bool open = false;            // anyone may call it
    std::vector<Guard> guards;    // what must belong to the caller's customers
};

const std::map<QString, Policy>& Policies()
{
    static const std::map<QString, Policy> policies = [] {
        std::map<QString, Policy> p;
        // Public content, lists every customer shares, the login lookup and
        // the requests sent before or without a login. The login lookup and
        // the customer card are keyed by the machine identity, which is what
        // the login itself rests on.
        for (const char* name :
             {"AcilisEkranlarVer2", "AcilisREklamVer", "AcilisReklamAdet", "BannerResimVer", "BannerResimVer2",
              "BannerResimVer3", "BuyukGetir", "EchoString", "ReverseString", "KargoVer", "KargolarVer",
              "KayanYaziGetir", "TeslimVer", "ResimVer5", "MailGonserCari", "MailGonserCariNormal",
              "MobilCariBilgisiGetir"})
            p[name].open = true;
        for (const char* name : {"BakiyelerVer2", "CariDurumVer", "CariEkstreVer", "CariVadeGunGecmismiBul",
                                 "OncekiSiparisler", "SepetVer2", "YenilerVer2", "TumSiparislerVer", "RaporGetir"})
            p[name].guards = {{"carino", Owner::Customer}};
        for (const char* name : {"BakiyeDegistir", "BakiyeDuzenle", "BakiyeFiyatDegistir"})
            p[name].guards = {{"siparissirano", Owner::OrderLine}};
        for (const char* name : {"FaturaAltGetir", "Tahsilat", "SanalposSiranoVer"})
            p[name].guards = {{"idnosu", Owner::Movement}};
        p["KampanyaliVer2"].guards = {{"cario", Owner::Customer}};
        p["SepetEkle2"].guards = {{"carino", Owner::Customer}};
        p["SepetGuncelle2"].guards = {{"carino", Owner::Customer}, {"_sepetsirano", Owner::BasketLine}};
        p["SepetSatirSil"].guards = {{"satirno", Owner::BasketLine}};
        p["SepetSecimGuncelle"].guards = {{"sirano", Owner::BasketLine}};
        p["SiparisKaydet"].guards = {{"_carino", Owner::Customer}};
        p["SiparisAyrintisi2"].guards = {{"carino", Owner::Customer}, {"idnosu", Owner::Order}};
        // The client sends 0 as the customer here; the order names it.
        p["SiparisAytintisiDip"].guards = {{"siranosu", Owner::Order}};
        p["FaturaGetir"].guards = {{"carino", Owner::Customer}, {"idnosu", Owner::Movement}};
        p["SAnalPosPdfVer"].guards = {{"sirano", Owner::CardReceipt}};
        return p;
    }();
    return policies;
}

// A session in use is written back at most this often, so that calls seldom write.
constexpr qint64 kSessionRefreshSeconds = 3600;

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

[[noreturn]] void refuse(const char* text)
{
    throw CallError(QString::fromUtf8(text));
}

// The customer a parameter's value belongs to; nothing for a thing that does
// not exist (the handler then finds nothing either).
std::optional<int> ownerOf(Connection& db, Owner owner, int value)
{
    const char* sql = nullptr;
    switch (owner) {
    case Owner::Customer: return value;
    case Owner::Order: sql = "SELECT CARINO FROM siparis WHERE IDNO = ?"; break;
    case Owner::OrderLine:
        sql = "SELECT o.CARINO FROM siparissatir l JOIN siparis o ON o.IDNO = l.IDNO WHERE l.SIRANO = ?";
        break;
    case Owner::BasketLine: sql = "SELECT CARINO FROM sepet WHERE SIRANO = ?"; break;
    case Owner::Movement: sql = "SELECT CARINO FROM hareket WHERE IDNO = ?"; break;
    case Owner::CardReceipt:
        sql = "SELECT h.CARINO FROM sanalpos p JOIN hareket h ON h.IDNO = p.IDNO WHERE p.SIRANO = ?";
        break;
    }
    const QVariant v = db.scalar(sql, {value});
    return v.isValid() ? std::optional<int>(v.toInt()) : std::nullopt;
}

// Customer 0 is nobody: a salesperson who has not chosen yet, or every
// customer of the salesperson for the reports that know that case.
bool mayActFor(Connection& db, const Account& a, int carino)
{
    if (carino == 0)
        return a.isSalesperson();
    if (a.type == 2)
        return true;
    if (a.type == 1)
        return db.scalar("SELECT 1 FROM cari WHERE CARINO = ? AND SATICINO = ?", {carino, a.saticiNo}).isValid();
    return carino == a.carino;
}

Account accountOfRow(const QVariantList& r)
{
    return Account{r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()};
}

const char* const kAccountColumns =
    "u.SIRANO, u.MUSTERITIPI, COALESCE(u.CARINO, 0), COALESCE(u.SATICINO, 0)";

// 128 random bits from the system's source, as hex.
QString newSessionId()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

// The active account of a live session; its last use is written back now and then.
std::optional<Account> sessionAccount(Connection& db, const QString& id)
{
    if (id.isEmpty())
        return std::nullopt;
    const auto rows = db.query(QString("SELECT ") + kAccountColumns +
                                   ", o.SONKULLANIM FROM oturum o JOIN kullanici u ON u.SIRANO = o.KULLANICI "
                                   "WHERE o.KIMLIK = ? AND o.SONKULLANIM > ? AND u.AKTIF = 1",
                               {id, now() - kSessionSeconds});
    if (rows.empty())
        return std::nullopt;
    if (rows.front()[4].toLongLong() <= now() - kSessionRefreshSeconds)
        db.run("UPDATE oturum SET SONKULLANIM = ? WHERE KIMLIK = ?", {now(), id});
    return accountOfRow(rows.front());
}

// Answers the call with a session of account `sirano`: the one it came with
// when that is the account's. A login (`fresh`) otherwise gets a new one; any
// other checked call the account's latest live session, so that a client
// that never sends one does not add a session with every call.
void openSession(Connection& db, CallSession& session, int sirano, bool fresh)
{
    const auto current = sessionAccount(db, session.sent);
    if (current && current->sirano == sirano) {
        session.issued = session.sent;
        return;
    }
    if (!fresh) {
        const QVariant latest = db.scalar("SELECT KIMLIK FROM oturum WHERE KULLANICI = ? AND SONKULLANIM > ? "
                                          "ORDER BY SONKULLANIM DESC LIMIT 1",
                                          {sirano, now() - kSessionSeconds});
        if (latest.isValid()) {
            session.issued = latest.toString();
            return;
        }
    }
    db.run("DELETE FROM oturum WHERE SONKULLANIM <= ?", {now() - kSessionSeconds});
    session.issued = newSessionId();
    db.run("INSERT INTO oturum (KIMLIK, KULLANICI, SONKULLANIM) VALUES (?, ?, ?)", {session.issued, sirano, now()});
}

// The account a login record stands for; refused unless its machine is bound
// to an active account whose password the record carries.
Account checkRecord(Connection& db, const TSonucBilgisi& record)
{
    if (record.BILGISAYARID().isEmpty())
        refuse(kNotAuthenticated);
    const auto rows = db.query(QString("SELECT ") + kAccountColumns +
                                   ", u.SIFRE, u.AKTIF FROM makine m JOIN kullanici u ON u.SIRANO = m.KULLANICI "
                                   "WHERE m.BILGISAYARID = ?",
                               {record.BILGISAYARID()});
    if (rows.empty() || rows.front()[4].toString() != record.SIFRE() || rows.front()[5].toInt() != 1)
        refuse(kNotAuthenticated);
    return accountOfRow(rows.front());
}

// The position among the sent values of the first input parameter that
// `matches`; -1 when there is none.
template <class Match>
int inputIndex(const catalogue::Method& m, Match matches)
{
    int i = 0;
    for (const auto& p : m.parameters) {
        if (p.direction != Direction::In)
            continue;
        if (matches(p))
            return i;
        ++i;
    }
    return -1;
}

int inputIndex(const catalogue::Method& m, const char* name)
{
    const int i = inputIndex(m, [name](const catalogue::Parameter& p) { return qstrcmp(p.name, name) == 0; });
    if (i < 0)
        throw CallError(QString("no parameter %1 in %2").arg(name, m.name));
    return i;
}

int loginRecordIndex(const catalogue::Method& m)
{
    return inputIndex(m, [](const catalogue::Parameter& p) {
        return p.kind == Kind::Record && p.recordType && qstrcmp(p.recordType, catalogue::kLoginRecord) == 0;
    });
}

// Every guarded value belongs to a customer `a` may act for.
bool guardsHold(Connection& db, const catalogue::Method& m, const std::vector<Guard>& guards,
                const QJsonArray& values, const Account& a)
{
    for (const Guard& g : guards) {
        const auto owner = ownerOf(db, g.owner, int(values.at(inputIndex(m, g.parameter)).toDouble()));
        if (owner && !mayActFor(db, a, *owner))
            return false;
    }
    return true;
}

} // namespace

QString CustomerScope(const Account& account, QVariantList& params)
{
    if (account.type == 2)
        return "1";
    if (account.type == 1) {
        params << account.saticiNo;
        return "c.SATICINO = ?";
    }
    params << account.carino;
    return "c.CARINO = ?";
}

Account AuthorizeCall(const catalogue::Method& method, QJsonArray& values, CallSession& session, Connection& db)
{
    const auto policy = Policies().find(method.name);
    if (policy != Policies().end() && policy->second.open)
        return {};
    const int recordAt = loginRecordIndex(method);
    const std::vector<Guard> noGuards;
    const std::vector<Guard>& guards = policy != Policies().end() ? policy->second.guards : noGuards;

    if (recordAt >= 0) {
        TSonucBilgisi record;
        if (!values.at(recordAt).isNull()) {
            try {
                record = TSonucBilgisi::fromJson(values.at(recordAt));
            } catch (const std::exception&) {
                refuse(kNotAuthenticated);
            }
        }
        const Account a = checkRecord(db, record);
        if (!mayActFor(db, a, record.CARINO()) || !guardsHold(db, method, guards, values, a))
            refuse(kNotAllowed);
        // The handlers read who is calling from the record: the database's word.
        record.setSirano(a.sirano);
        record.setMusteriTipi(a.type);
        record.setAKTIF(1);
        if (a.isSalesperson())
            record.setSaticiNo(a.saticiNo);
        values[recordAt] = record.toJson();
        openSession(db, session, a.sirano, /*fresh=*/false);
        return a;
    }
    // A method with neither a record nor anything to check against is closed.
    if (guards.empty())
        refuse(kNotAllowed);
    const auto a = sessionAccount(db, session.sent);
    if (!a)
        refuse(kNotAuthenticated);
    if (!guardsHold(db, method, guards, values, *a))
        refuse(kNotAllowed);
    return *a;
}

void OpenMachineSession(Connection& db, CallSession& session, const QString& machineId)
{
    const QVariant sirano = db.scalar(
        "SELECT u.SIRANO FROM makine m JOIN kullanici u ON u.SIRANO = m.KULLANICI WHERE m.BILGISAYARID = ? AND "
        "u.AKTIF = 1",
        {machineId});
    if (sirano.isValid())
        openSession(db, session, sirano.toInt(), /*fresh=*/true);
}

} // namespace appserver
