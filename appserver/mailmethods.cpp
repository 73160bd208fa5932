#include "handlers.h"

#include "database.h"
#include "passwords.h"
#include "serverstate.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace appserver {
namespace {

// Requests are kept in the database, never sent; 1 means stored. A password
// in a request (the new one a dealer asks for) is kept as its hash only.
int storeMail(CallContext& c, const QString& subject)
{
    QJsonObject fields;
    int i = 0;
    for (const auto& p : c.args.method().parameters) {
        const QJsonValue value = c.args.values().at(i++);
        const bool password = qstrcmp(p.name, "sifre") == 0 && !value.toString().isEmpty();
        fields[QLatin1String(p.name)] = password ? QJsonValue(HashPassword(value.toString())) : value;
    }
    Transaction t(c.db);
    c.db.run("INSERT INTO mail (METOT, IDSI, KONU, ALANLAR, ZAMAN) VALUES (?,?,?,?,?)",
             {QLatin1String(c.args.method().name), c.args.text(0), subject,
              QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)),
              QDateTime::currentDateTime().toString(Qt::ISODate)});
    t.commit();
    return 1;
}

} // namespace

void RegisterMailMethods(HandlerTable& t)
{
    // Sent without a login: each address may send a few an hour.
    t["MailGonserCari"] = [](CallContext& c) {
        if (!c.state.mailRequests().allow(c.session.address))
            throw CallError(QStringLiteral("Çok fazla istek gönderildi. Lütfen bir süre sonra tekrar deneyiniz."));
        return Answer{QJsonValue(storeMail(c, c.args.text(1)))};
    };
    t["MailGonserCariNormal"] = [](CallContext& c) { return Answer{QJsonValue(storeMail(c, c.args.text(16)))}; };
}

} // namespace appserver
