/*
 * Converts the server's hexadecimal picture text into bytes by reading digit pairs. DigitValue
 * accepts both letter cases and returns -1 for any other character, which makes HexToStream throw.
 */
#include "content/hexstream.h"

namespace {

int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QByteArray HexToStream(const QString& text)
{
    QByteArray bytes;
    bytes.reserve((text.size() + 1) / 2);
    // Each byte is built from two digits; for example "1F" gives 1*16+15=31.
    for (qsizetype p = 0; p < text.size(); p += 2) {
        int value = 0;
        // The second bound lets an odd trailing digit form a byte of its own.
        for (qsizetype i = p; i < p + 2 && i < text.size(); ++i) {
            const int digit = DigitValue(text.at(i));
            if (digit < 0)
                throw HexStreamError(QStringLiteral("Resim verisi okunamadı: %1. karakter ('%2') onaltılık bir rakam değil.")
                                         .arg(i + 1)
                                         .arg(text.at(i))
                                         .toStdString());
            value = value * 16 + digit;
        }
        bytes.append(char(value));
    }
    return bytes;
}
