/*
 * Reads an INI file into memory as its list of lines, lets callers look up, add, change or remove
 * key lines in place, and writes the whole list back on save(). Every lookup goes through
 * sectionRange(), which finds the lines under a section header, and then keyLine(), which finds a
 * key within them. Values are quoted on write and unquoted on read, so blanks at either end
 * survive a round trip.
 */
#include "platform/os/inifile.h"

#include <QFile>
#include <QSaveFile>

namespace {
bool isSectionHeader(const QString& trimmedLine)
{
    // Called on trimmed lines only, so "  [a]" also counts as a header.
    return trimmedLine.startsWith(u'[');
}

QString sectionName(const QString& trimmedLine)
{
    const qsizetype close = trimmedLine.indexOf(u']');
    // The name runs from after '[' to the first ']', or to the end when there is none. For "[ Main
    // ]" close is 7, mid(1, 6) gives " Main ", and trimming gives "Main".
    return trimmedLine.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool hasLineBreak(const QString& text)
{
    return text.contains(u'\n') || text.contains(u'\r');
}

bool isQuoted(const QString& text)
{
    return text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"');
}

QString encodeValue(const QString& value)
{
    // For " x" this writes "\" x\"". For "\"q\"" it writes "\"\"q\"\"", and decodeValue strips
    // only the outer pair, which gives back "\"q\"".
    if (value != value.trimmed() || isQuoted(value))
        return u'"' + value + u'"';
    return value;
}

QString decodeValue(const QString& raw)
{
    const QString value = raw.trimmed();
    return isQuoted(value) ? value.mid(1, value.size() - 2) : value;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    m_existed = file.exists();
    if (!file.open(QIODevice::ReadOnly)) {
        // A missing file is not unreadable; only one that exists but won't open blocks save().
        m_unreadable = m_existed;
        return;
    }
    QByteArray data = file.readAll();
    // A UTF-8 byte order mark is dropped, and save() never writes one back.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    m_lines = QString::fromUtf8(data).split(u'\n');
    for (QString& line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // The final newline leaves one empty string after split; removing it keeps save() from adding
    // a blank line each time.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

std::pair<int, int> IniFile::sectionRange(const QString& section) const
{
    int begin = -1;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString line = m_lines[i].trimmed();
        if (!isSectionHeader(line))
            continue;
        // Once the wanted header is found, the next header ends its range. Only the first section
        // with that name is used.
        if (begin >= 0)
            return {begin, i};
        if (sameName(sectionName(line), section))
            begin = i + 1;
    }
    return {begin, int(m_lines.size())};
}

int IniFile::keyLine(const QString& section, const QString& key) const
{
    const auto [begin, end] = sectionRange(section);
    if (begin < 0)
        return -1;
    for (int i = begin; i < end; ++i) {
        const QString& line = m_lines[i];
        const qsizetype equals = line.indexOf(u'=');
        // Lines without '=' and lines starting with ';' are skipped. The key is the text before
        // the first '='.
        if (equals < 0 || line.trimmed().startsWith(u';'))
            continue;
        if (sameName(line.left(equals).trimmed(), key))
            return i;
    }
    return -1;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int i = keyLine(section, key);
    if (i < 0)
        return defaultValue;
    // Everything after the first '=' is the value, so "a=b=c" reads as "b=c".
    return decodeValue(m_lines[i].mid(m_lines[i].indexOf(u'=') + 1));
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const QString value = readString(section, key).trimmed();
    bool isNumber = false;
    // Any integer is accepted: "2" and "-1" give true. Empty or other text that is neither "true"
    // nor "false" gives the default.
    const qlonglong number = value.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    if (sameName(value, QStringLiteral("true")))
        return true;
    if (sameName(value, QStringLiteral("false")))
        return false;
    return defaultValue;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // A key that is empty, or that has blanks at either end, '=', a leading '[' or ';', or a line
    // break, would not read back as the same key.
    const bool keyUsable = !key.trimmed().isEmpty() && key == key.trimmed() && !key.contains(u'=')
        && !key.startsWith(u'[') && !key.startsWith(u';') && !hasLineBreak(key);
    const bool sectionUsable = !section.trimmed().isEmpty() && !section.contains(u']') && !hasLineBreak(section);
    if (!keyUsable || !sectionUsable || hasLineBreak(value))
        return false;

    const QString line = key + u'=' + encodeValue(value);
    // An existing line is replaced whole, so its spacing is not kept.
    if (const int i = keyLine(section, key); i >= 0) {
        m_lines[i] = line;
        return true;
    }
    auto [begin, end] = sectionRange(section);
    if (begin < 0) {
        // A blank line separates a new section from the text before it.
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(line);
        return true;
    }
    // After the section's last entry, before the blank lines that separate it from the next.
    while (end > begin && m_lines[end - 1].trimmed().isEmpty())
        --end;
    // For ["[a]","x=1","","[b]"], the range is {1,3}, end backs up to 2, and the result is
    // ["[a]","x=1","y=2","","[b]"].
    m_lines.insert(end, line);
    return true;
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::removeKey(const QString& section, const QString& key)
{
    const int i = keyLine(section, key);
    if (i < 0)
        return false;
    // Only the first matching line goes; a duplicate key further down then becomes visible.
    m_lines.removeAt(i);
    return true;
}

bool IniFile::save(QString* error) const
{
    // Writing the empty in-memory copy would wipe contents that could not be read.
    if (m_unreadable) {
        if (error)
            *error = QStringLiteral("%1 cannot be read, so it is not replaced").arg(m_path);
        return false;
    }
    QSaveFile file(m_path);
    // QSaveFile writes a temporary file and renames it over the old one only on commit(). Lines
    // are joined with '\n', so CRLF files are saved with LF.
    const bool ok = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(m_lines.isEmpty() ? QByteArray() : (m_lines.join(u'\n') + u'\n').toUtf8()) >= 0
        && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}
