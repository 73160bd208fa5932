/*
 * Serves the customer-window calls: searching the customers a caller may see, filtering them by
 * basket or order state, counting baskets and order states, and returning one customer's card.
 * Each listing call starts from CustomerScope, which yields a WHERE fragment and fills the
 * positional parameter list. The call then appends its own conditions and parameters in
 * placeholder order. customerSelect turns the finished fragment into one query with balance,
 * basket and per-state order counts as subqueries, and QueryTableAnswer turns the rows into the
 * answer. The card call picks staffRecord or customerRecord by session and requested number.
 */
#include "handlers.h"

#include "database.h"
#include "domainrules.h"
#include "tablebuilder.h"

#include "server/records.h"
#include "server/customerrecords.h"

#include <QRegularExpression>

#include <optional>

namespace appserver {
namespace {

// Builds a correlated subquery counting the current customer's orders in one state. The state is
// formatted into the SQL as an integer, so it needs no parameter, and it only works inside
// customerSelect, where the alias c names the customer row.
QString stateCount(int state)
{
    return QString("(SELECT COUNT(*) FROM siparis o WHERE o.CARINO = c.CARINO AND o.DURUM = %1)").arg(state);
}

// The where text is pasted in as it is, so it must use the alias c and positional ? placeholders
// whose values the caller passes in the same order. TLBAKIYE is BORC minus ALACAK summed over all
// movements, 0.0 when there are none; SEPET counts basket rows; the trailing columns count orders
// per state, e.g. state 3 goes to ONAYLANDI.
QString customerSelect(const QString& where)
{
    return "SELECT c.CARINO, c.CARIKOD, c.CARIADI, COALESCE(st.ADI, '') AS SATICISI, "
           "(SELECT COALESCE(SUM(h.BORC - h.ALACAK), 0.0) FROM hareket h WHERE h.CARINO = c.CARINO) AS TLBAKIYE, "
           "c.DURUM, c.OZELKOD, c.KOD1, c.KOD2, c.KOD3, c.KOD4, c.KOD5, c.TEL1, c.TEL2, c.ILCE, c.IL, c.GSM, "
           "(SELECT COUNT(*) FROM sepet s WHERE s.CARINO = c.CARINO) AS SEPET, c.YETKILI, c.INDIRIM, c.VADE, "
           "c.VADEKONTROLGUN, c.VADEKONTROLAY, c.VERGIDAIRESI, c.VERGINO, c.ADRES1, c.ADRES2, c.ANAGRUP, c.ALTGRUP, "
           "c.FAX1, c.FAX2, c.EMAIL, " +
           stateCount(1) + " AS ALINDI, " + stateCount(3) + " AS ONAYLANDI, " + stateCount(2) + " AS GORULDU, " +
           stateCount(5) + " AS HAZIRLANDI, " + stateCount(4) +
           " AS PARCALIHAZIRLANDI FROM cari c LEFT JOIN satici st ON st.SATICINO = c.SATICINO WHERE " + where +
           " ORDER BY c.CARIADI";
}

// Type hints handed to QueryTableAnswer for the SEPET and VADE columns of customerSelect's result.
const TypeHints kCustomerTypes = {{"SEPET", FieldType::Int32}, {"VADE", FieldType::Int32}};

// State codes of the customer window's buttons: 1 basket, 2..7 order states.
int orderStateOfButton(int n)
{
    // Any other number, including 1 for the basket, gives 0, which CariSepetVer reads as no order
    // state.
    switch (n) {
    case 2: return 1; // alındı
    case 3: return 3; // onaylandı
    case 4: return 2; // görüldü
    case 5: return 4; // parçalı hazırlandı
    case 6: return 5; // hazırlandı
    case 7: return 6; // sevk edildi
    default: return 0;
    }
}

// A missing key makes scalar return an invalid QVariant, so the result is an empty string.
QString setting(Connection& db, const char* key)
{
    return db.scalar("SELECT DEGER FROM ayar WHERE ANAHTAR = ?", {QString::fromLatin1(key)}).toString();
}

// The record of an account that belongs to no customer (a salesperson): the
// account's own name and mail, its salesperson, and the distributor's firm
// data for the company fields. Never a password.
std::optional<TMobilCariBilgisi> staffRecord(Connection& db, int account, const QString& machineId)
{
    // Only accounts whose CARINO is NULL match, so a customer's account number yields no row and
    // so nullopt; the salesperson columns fall back to empty text when the account has none.
    const auto rows = db.query("SELECT u.ADI, u.MAIL, COALESCE(st.ADI, ''), COALESCE(st.MAIL, ''), "
                               "COALESCE(st.TELEFON, '') FROM kullanici u "
                               "LEFT JOIN satici st ON st.SATICINO = u.SATICINO "
                               "WHERE u.SIRANO = ? AND u.CARINO IS NULL",
                               {account});
    if (rows.empty())
        return std::nullopt;
    const QVariantList& v = rows.front();
    TMobilCariBilgisi r;
    r.setBILGISAYARID(machineId);
    r.setKULLANICIADI(v[0].toString());
    r.setMAIL(v[1].toString());
    r.setEMAIL(v[1].toString());
    // The salesperson's name serves both as contact and as salesperson name.
    r.setYETKILI(v[2].toString());
    r.setSATICIADI(v[2].toString());
    r.setSATICIMAIL(v[3].toString());
    r.setSATICITELEFON(v[4].toString());
    // The company fields come from the ayar table, one query per key, so a missing key leaves its
    // field empty.
    r.setCARIADI(setting(db, "FirmaAdi"));
    r.setADRES1(setting(db, "FirmaAdres1"));
    r.setADRES2(setting(db, "FirmaAdres2"));
    r.setILCE(setting(db, "FirmaIlce"));
    r.setSEHIR(setting(db, "FirmaSehir"));
    r.setTEL1(setting(db, "FirmaTelefon"));
    r.setFAX1(setting(db, "FirmaFax"));
    r.setVERGIDAIRESI(setting(db, "FirmaVergiDairesi"));
    r.setVERGINO(setting(db, "FirmaVergiNo"));
    r.setULKE(QStringLiteral("Türkiye"));
    return r;
}

// The customer's card; none when the number names no customer. Never a password.
std::optional<TMobilCariBilgisi> customerRecord(Connection& db, int carino, const QString& machineId)
{
    TMobilCariBilgisi r;
    r.setBILGISAYARID(machineId);
    // Values are read back by position below, so adding or moving a column shifts every later
    // index; column 10 is an empty placeholder that is never read. The LEFT JOIN on kullanici can
    // match several accounts; LIMIT 1 keeps one row, so KULLANICIADI is from one of them, or empty
    // when there is none.
    const auto rows = db.query(
        "SELECT c.IL, c.FAX1, COALESCE(st.MAIL, ''), COALESCE(st.ADI, ''), c.CARIADI, c.EMAIL, c.VERGIDAIRESI, "
        "c.YETKILI, c.ALTGRUP, c.TEL2, '', c.GSM, c.TEL1, c.ADRES2, "
        "(SELECT COALESCE(SUM(BORC), 0.0) FROM hareket h WHERE h.CARINO = c.CARINO), "
        "(SELECT COALESCE(SUM(ALACAK), 0.0) FROM hareket h WHERE h.CARINO = c.CARINO), c.ADRES1, c.ULKE, c.ANAGRUP, "
        "c.CARINO, c.VERGINO, c.EMAIL, c.OZELKOD, COALESCE(u.ADI, ''), COALESCE(st.TELEFON, ''), c.CARIKOD, c.FAX2, c.ILCE "
        "FROM cari c LEFT JOIN satici st ON st.SATICINO = c.SATICINO "
        "LEFT JOIN kullanici u ON u.CARINO = c.CARINO WHERE c.CARINO = ? LIMIT 1",
        {carino});
    if (rows.empty())
        return std::nullopt;
    const QVariantList& v = rows.front();
    r.setSEHIR(v[0].toString());
    r.setFAX1(v[1].toString());
    r.setSATICIMAIL(v[2].toString());
    r.setSATICIADI(v[3].toString());
    r.setCARIADI(v[4].toString());
    r.setEMAIL(v[5].toString());
    r.setVERGIDAIRESI(v[6].toString());
    r.setYETKILI(v[7].toString());
    r.setAltGrup(v[8].toString());
    r.setTEL2(v[9].toString());
    r.setGSM(v[11].toString());
    r.setTEL1(v[12].toString());
    r.setADRES2(v[13].toString());
    r.setTLBORC(v[14].toDouble());
    r.setTLALACAK(v[15].toDouble());
    r.setADRES1(v[16].toString());
    r.setULKE(v[17].toString());
    r.setAnaGrup(v[18].toString());
    r.setCARINO(v[19].toInt());
    // The balance is rounded from the two sums, e.g. 1500.50 debit and 1200.25 credit give 300.25.
    r.setTLBAKIYE(Round2(v[14].toDouble() - v[15].toDouble()));
    r.setVERGINO(v[20].toString());
    // EMAIL is selected twice, at 5 and 21, so MAIL and EMAIL carry the same address.
    r.setMAIL(v[21].toString());
    r.setOzelKod(v[22].toString());
    r.setKULLANICIADI(v[23].toString());
    r.setSATICITELEFON(v[24].toString());
    r.setCARIKOD(v[25].toString());
    r.setFAX2(v[26].toString());
    r.setILCE(v[27].toString());
    return r;
}

} // namespace

void RegisterCustomerMethods(HandlerTable& t)
{
    t["CariAra"] = [](CallContext& c) {
        QVariantList params;
        QString where = CustomerScope(c.caller, params);
        // FOLD in SQL and FoldForSearch here apply the same folding to both sides, and an empty or
        // blank text adds no condition, listing every customer in scope.
        const QString text = FoldForSearch(c.args.text(1).trimmed());
        if (!text.isEmpty()) {
            where += " AND (FOLD(c.CARIKOD) LIKE ? OR FOLD(c.CARIADI) LIKE ? OR FOLD(c.IL) LIKE ? OR FOLD(c.ILCE) LIKE ?)";
            // The four parameters follow the scope's own in the list, matching the placeholder
            // order; e.g. text ab becomes %ab% for each of the four columns.
            const QString like = '%' + text + '%';
            params << like << like << like << like;
        }
        return Answer{QueryTableAnswer(c.db, customerSelect(where), params, kCustomerTypes)};
    };
    t["CariSepetVer"] = [](CallContext& c) {
        const int n = c.args.int32(1);
        QVariantList params;
        QString where = CustomerScope(c.caller, params);
        // Button 1 keeps customers with a basket, 2 to 7 those with at least one order in the
        // mapped state; any other number appends AND 0, so the query still runs and answers an
        // empty table.
        if (n == 1)
            where += " AND EXISTS (SELECT 1 FROM sepet s WHERE s.CARINO = c.CARINO)";
        else if (const int state = orderStateOfButton(n))
            where += QString(" AND EXISTS (SELECT 1 FROM siparis o WHERE o.CARINO = c.CARINO AND o.DURUM = %1)").arg(state);
        else
            where += " AND 0";
        return Answer{QueryTableAnswer(c.db, customerSelect(where), params, kCustomerTypes)};
    };
    t["SepetSayisi"] = [](CallContext& c) {
        QVariantList params;
        const QString where = CustomerScope(c.caller, params);
        // Counts customers in scope that have at least one basket row, not the basket rows
        // themselves.
        return Answer{QJsonValue(c.db.scalar("SELECT COUNT(*) FROM cari c WHERE " + where +
                                                 " AND EXISTS (SELECT 1 FROM sepet s WHERE s.CARINO = c.CARINO)",
                                             params).toInt())};
    };
    t["TusSonuclariVer"] = [](CallContext& c) {
        QVariantList params;
        const QString where = CustomerScope(c.caller, params);
        // The regex turns each one-digit entry into SUM(o.DURUM = n), giving six sums in the order
        // 1, 3, 4, 6, 5, 2 that the setters below read by index. An aggregate without GROUP BY
        // always yields one row, so front() has a row; with no matching orders the sums are NULL
        // and toInt gives 0.
        const auto row = c.db.query("SELECT " + QStringList{"1", "3", "4", "6", "5", "2"}
                                                    .replaceInStrings(QRegularExpression("^(\\d)$"),
                                                                      "SUM(o.DURUM = \\1)")
                                                    .join(", ") +
                                        " FROM siparis o JOIN cari c ON c.CARINO = o.CARINO WHERE " + where,
                                    params).front();
        TTusSonuclari r;
        r.setAlindi(row[0].toInt());
        r.setOnaylandi(row[1].toInt());
        r.setParcaliHazirlandi(row[2].toInt());
        r.setSevkEdildi(row[3].toInt());
        r.setHazirlandi(row[4].toInt());
        r.setGoruldu(row[5].toInt());
        return Answer{QJsonValue(r.toJson())};
    };
    // The caller's own card: 0 names the session's own customer (for a
    // salesperson, the salesperson and the distributor's firm); another
    // number must be a customer the caller may act for.
    t["MobilCariBilgisiGetir"] = [](CallContext& c) {
        const int carino = c.args.int32(0);
        std::optional<TMobilCariBilgisi> record;
        // A zero number goes to staffRecord for a salesperson and to the session's own customer
        // otherwise; a non-zero number is checked with MayActFor before any read, and refusal
        // throws instead of answering.
        if (carino == 0 && c.caller.isSalesperson())
            record = staffRecord(c.db, c.caller.sirano, c.caller.machineId);
        else if (carino == 0)
            record = customerRecord(c.db, c.caller.carino, c.caller.machineId);
        else if (MayActFor(c.db, c.caller, carino))
            record = customerRecord(c.db, carino, c.caller.machineId);
        else
            throw CallError(QString::fromUtf8(kNotAllowed));
        // A number that names no customer answers JSON null rather than an error.
        return Answer{record ? QJsonValue(record->toJson()) : QJsonValue(QJsonValue::Null)};
    };
}

} // namespace appserver
