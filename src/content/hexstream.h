#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A picture text that is not hexadecimal.
class HexStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of a picture the server sends as hexadecimal digit pairs (either
// letter case), read from the start. A last single digit is one byte ("ABC"
// gives AB 0C). A character that is no hexadecimal digit throws HexStreamError
// naming it and its position.
QByteArray HexToStream(const QString& text);
