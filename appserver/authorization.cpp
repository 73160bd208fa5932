#include "authorization.h"

#include "database.h"
#include "methodcall.h"

#include "server/records.h"

#include <QCryptographicHash>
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
    bool session = false;         // a live session is all it needs (the handler checks the rest)
    std::vector<Guard> guards;    // what must belong to the caller's customers
};

const std::map<QString, Policy>& Policies()
{
    static const std::map<QString, Policy> policies = [] {
        std::map<QString, Policy> p;
        // The login itself, public content, lists every customer shares and
        // the request sent before a login.
        for (const char* name :
             {"AcilisEkranlarVer2", "AcilisREklamVer", "AcilisReklamAdet", "BannerResimVer", "BannerResimVer2",
              "BannerResimVer3", "BuyukGetir", "GirisDogrula", "EchoString", "ReverseString", "KargoVer",
              "KargolarVer", "KayanYaziGetir", "TeslimVer", "ResimVer5", "MailGonserCari"})
            p[name].open = true;
        for (const char* name : {"MailGonserCariNormal", "MobilCariBilgisiGetir"})
            p[name].session = true;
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
        p["SiparisKaydetOnayli"].guards = {{"_carino", Owner::Customer}};
        p["SepetMiktarEkle"].guards = {{"_sepetsirano", Owner::BasketLine}};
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
constexpr qint64 kSessionRefreshSeconds = 300;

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

// 128 random bits from the system's source, as hex.
QString newSessionId()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(bytes.data()),
                                         reinterpret_cast<quint32*>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

QString SessionIdOfPragma(const std::string& pragma)
{
    for (const QString& part : QString::fromStdString(pragma).split(',')) {
        const QString item = part.trimmed();
        if (item.startsWith(QLatin1String("dssession=")))
            return item.mid(10);
    }
    return {};
}

QString SessionDigest(const QString& id)
{
    return QString::fromLatin1(QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// Its last use is written back now and then.
std::optional<Account> LiveSession(Connection& db, const QString& id)
{
    if (id.isEmpty())
        return std::nullopt;
    const QString digest = SessionDigest(id);
    const qint64 t = now();
    const auto rows = db.query("SELECT u.SIRANO, u.MUSTERITIPI, COALESCE(u.CARINO, 0), COALESCE(u.SATICINO, 0), "
                               "o.BILGISAYARID, o.SONKULLANIM FROM oturum o "
                               "JOIN kullanici u ON u.SIRANO = o.KULLANICI "
                               "JOIN makine m ON m.BILGISAYARID = o.BILGISAYARID AND m.KULLANICI = o.KULLANICI "
                               "WHERE o.OZET = ? AND o.SONKULLANIM > ? AND o.ACILIS > ? AND u.AKTIF = 1",
                               {digest, t - kSessionIdleSeconds, t - kSessionLifetimeSeconds});
    if (rows.empty())
        return std::nullopt;
    const QVariantList& r = rows.front();
    if (r[5].toLongLong() <= t - kSessionRefreshSeconds)
        db.run("UPDATE oturum SET SONKULLANIM = ? WHERE OZET = ?", {t, digest});
    return Account{r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt(), r[4].toString()};
}

namespace {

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
        if (owner && !MayActFor(db, a, *owner))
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

// Customer 0 is nobody: a salesperson who has not chosen yet, or every
// customer of the salesperson for the reports that know that case.
bool MayActFor(Connection& db, const Account& a, int carino)
{
    if (carino == 0)
        return a.isSalesperson();
    if (a.type == 2)
        return true;
    if (a.type == 1)
        return db.scalar("SELECT 1 FROM cari WHERE CARINO = ? AND SATICINO = ?", {carino, a.saticiNo}).isValid();
    return carino == a.carino;
}

Account AuthorizeCall(const catalogue::Method& method, QJsonArray& values, CallSession& session, Connection& db)
{
    const auto policy = Policies().find(method.name);
    if (policy != Policies().end() && policy->second.open)
        return {};
    const auto a = LiveSession(db, session.sent);
    if (!a) {
        // A session that has ended is told apart from none: the client may log in again.
        session.expired = !session.sent.isEmpty();
        refuse(session.expired ? kSessionEnded : kNotAuthenticated);
    }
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
        // The record must be the session's own machine's.
        if (record.BILGISAYARID() != a->machineId)
            refuse(kNotAuthenticated);
        if (!MayActFor(db, *a, record.CARINO()) || !guardsHold(db, method, guards, values, *a))
            refuse(kNotAllowed);
        // The handlers read who is calling from the record: the database's word.
        record.setSirano(a->sirano);
        record.setMusteriTipi(a->type);
        record.setAKTIF(1);
        record.setSIFRE(QString());
        if (a->isSalesperson())
            record.setSaticiNo(a->saticiNo);
        values[recordAt] = record.toJson();
        return *a;
    }
    const bool sessionIsEnough = policy != Policies().end() && policy->second.session;
    // A method with neither a record nor anything to check against is closed.
    if (guards.empty() && !sessionIsEnough)
        refuse(kNotAllowed);
    if (!guardsHold(db, method, guards, values, *a))
        refuse(kNotAllowed);
    return *a;
}

void OpenSession(Connection& db, CallSession& session, int account, const QString& machineId)
{
    const qint64 t = now();
    db.run("DELETE FROM oturum WHERE SONKULLANIM <= ? OR ACILIS <= ?",
           {t - kSessionIdleSeconds, t - kSessionLifetimeSeconds});
    session.issued = newSessionId();
    db.run("INSERT INTO oturum (OZET, KULLANICI, BILGISAYARID, ACILIS, SONKULLANIM) VALUES (?, ?, ?, ?, ?)",
           {SessionDigest(session.issued), account, machineId, t, t});
}

bool CloseSession(Connection& db, const QString& id)
{
    return !id.isEmpty() && db.run("DELETE FROM oturum WHERE OZET = ?", {SessionDigest(id)}) > 0;
}

void EndSessionsOfAccount(Connection& db, int account)
{
    db.run("DELETE FROM oturum WHERE KULLANICI = ?", {account});
}

void EndSessionsOfMachine(Connection& db, const QString& machineId)
{
    db.run("DELETE FROM oturum WHERE BILGISAYARID = ?", {machineId});
}

} // namespace appserver
