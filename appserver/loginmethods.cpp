#include "handlers.h"

#include "database.h"
#include "passwords.h"

#include "server/records.h"

#include <QDateTime>

namespace appserver {
namespace {

// Wrong passwords within this window, for one user name or from one address,
// stop the login until the oldest of them has left the window.
constexpr int kWrongPasswordsAllowed = 5;
constexpr qint64 kWrongPasswordWindowSeconds = 600;

const char* const kWrongCredentials = "Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !";
const char* const kTooManyAttempts = "Çok fazla hatalı giriş denemesi. Lütfen biraz sonra tekrar deneyiniz.";

QString setting(Connection& db, const char* key)
{
    return db.scalar("SELECT DEGER FROM ayar WHERE ANAHTAR = ?", {QString::fromLatin1(key)}).toString();
}

// The account bound to a machine, its customer and its salesperson.
const QString kAccountOfMachine = QStringLiteral(
    "FROM makine m JOIN kullanici u ON u.SIRANO = m.KULLANICI "
    "LEFT JOIN cari c ON c.CARINO = u.CARINO "
    "LEFT JOIN satici st ON st.SATICINO = COALESCE(u.SATICINO, c.SATICINO) "
    "WHERE m.BILGISAYARID = ?");

// What anybody who knows the machine identity may learn before the password
// is typed: whether the machine is registered, the program version and the
// salesperson to call. Varmi is false for an unknown machine.
TSonucBilgisi publicRecord(Connection& db, const QString& machineId)
{
    TSonucBilgisi r;
    r.setBILGISAYARID(machineId);
    r.setVersion(setting(db, "Version").toInt());
    const auto rows = db.query("SELECT COALESCE(st.ADI, ''), COALESCE(st.TELEFON, ''), COALESCE(st.MAIL, '') " +
                                   kAccountOfMachine,
                               {machineId});
    if (rows.empty())
        return r;
    r.setVarmi(true);
    r.setSaticiAdi(rows.front()[0].toString());
    r.setSaticiTelefon(rows.front()[1].toString());
    r.setSaticiMail(rows.front()[2].toString());
    return r;
}

// The whole login record of the account bound to this machine, without its password.
TSonucBilgisi loginRecord(Connection& db, const QString& machineId)
{
    TSonucBilgisi r = publicRecord(db, machineId);
    const auto rows = db.query(
        "SELECT u.SIRANO, u.ADI, u.MUSTERITIPI, u.AKTIF, u.MAIL, COALESCE(c.CARINO, 0), COALESCE(c.CARIKOD, ''), "
        "COALESCE(c.CARIADI, ''), COALESCE(st.SATICINO, 0) " +
            kAccountOfMachine,
        {machineId});
    if (rows.empty())
        return r;
    const QVariantList& u = rows.front();
    r.setSirano(u[0].toInt());
    r.setADI(u[1].toString());
    r.setMusteriTipi(u[2].toInt());
    r.setAKTIF(u[3].toInt());
    r.setKullanicimail(u[4].toString());
    r.setCARINO(u[5].toInt());
    r.setcarikod(u[6].toString());
    r.setCariAdi(u[7].toString());
    r.setSaticiNo(u[8].toInt());
    return r;
}

bool throttled(Connection& db, const QString& user, const QString& address)
{
    const qint64 since = QDateTime::currentSecsSinceEpoch() - kWrongPasswordWindowSeconds;
    const auto count = [&](const char* column, const QString& value) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM girishatasi WHERE %1 = ? AND ZAMAN > ?")
                             .arg(QLatin1String(column)),
                         {value, since})
            .toInt();
    };
    return count("KULLANICI", user) >= kWrongPasswordsAllowed || count("ADRES", address) >= kWrongPasswordsAllowed;
}

void noteWrongPassword(Connection& db, const QString& user, const QString& address)
{
    const qint64 t = QDateTime::currentSecsSinceEpoch();
    Transaction tx(db);
    db.run("DELETE FROM girishatasi WHERE ZAMAN <= ?", {t - kWrongPasswordWindowSeconds});
    db.run("INSERT INTO girishatasi (ZAMAN, KULLANICI, ADRES) VALUES (?, ?, ?)", {t, user, address});
    tx.commit();
}

} // namespace

void RegisterLoginMethods(HandlerTable& t)
{
    // Before the password: no secret and no session.
    t["BuyukGetir"] = [](CallContext& c) { return Answer{QJsonValue(publicRecord(c.db, c.args.text(0)).toJson())}; };

    // The password is checked here, against the account's hash; a right one
    // opens the login's session.
    t["GirisDogrula"] = [](CallContext& c) {
        const QString machineId = c.args.text(0);
        const QString user = c.args.text(1);
        const QString password = c.args.text(2);
        if (throttled(c.db, user, c.session.address))
            throw CallError(QString::fromUtf8(kTooManyAttempts));
        const auto rows = c.db.query("SELECT u.SIRANO, u.ADI, u.SIFRE, u.AKTIF FROM makine m "
                                     "JOIN kullanici u ON u.SIRANO = m.KULLANICI WHERE m.BILGISAYARID = ?",
                                     {machineId});
        bool right = false;
        if (rows.empty()) {
            SpendOnePasswordCheck(password);
        } else {
            const QVariantList& u = rows.front();
            // The password is checked even for a wrong name: both cost the same.
            right = VerifyPassword(u[2].toString(), password) && u[1].toString() == user && u[3].toInt() == 1;
        }
        if (!right) {
            noteWrongPassword(c.db, user, c.session.address);
            throw CallError(QString::fromUtf8(kWrongCredentials));
        }
        c.db.run("DELETE FROM girishatasi WHERE KULLANICI = ?", {user});
        OpenSession(c.db, c.session, rows.front()[0].toInt(), machineId);
        return Answer{QJsonValue(loginRecord(c.db, machineId).toJson())};
    };
}

} // namespace appserver
