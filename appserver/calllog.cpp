#include "calllog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace appserver {
namespace {

bool isPassword(const QString& name)
{
    return name.contains(QLatin1String("sifre"), Qt::CaseInsensitive);
}

QJsonValue masked(const QJsonValue& v)
{
    if (!v.isObject())
        return v;
    QJsonObject o = v.toObject();
    QJsonObject fields = o.value("fields").toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it)
        if (isPassword(it.key()))
            it.value() = QStringLiteral("***");
    o["fields"] = fields;
    return o;
}

// Characters that compact JSON leaves as they are but that could still hide
// or fake part of a line in a terminal: other control and format characters,
// the Unicode line and paragraph separators.
bool Invisible(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || (u >= 0x7f && u <= 0x9f) || u == 0x2028 || u == 0x2029 || c.category() == QChar::Other_Format;
}

// A parameter as JSON (strings quoted, control characters escaped), with
// every invisible character as a \uXXXX escape: one call stays one line.
QString shown(const QJsonValue& v)
{
    const QByteArray json = v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact)
                                         : QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    const QString text = QString::fromUtf8(json);
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (Invisible(c))
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

QString CallLogLine(const catalogue::Method& method, const QJsonArray& inputs)
{
    QStringList parts;
    int i = 0;
    for (const auto& p : method.parameters) {
        if (p.direction != catalogue::Direction::In)
            continue;
        const QJsonValue v = inputs.at(i++);
        const QString name = QLatin1String(p.name);
        parts << name + '=' + (isPassword(name) ? QStringLiteral("***") : shown(masked(v)));
    }
    return QLatin1String(method.name) + '(' + parts.join(", ") + ')';
}

} // namespace appserver
