#pragma once

#include <QString>

#include <optional>

// The quantity of a basket line: a whole number of pieces within the limits
// the add-to-basket dialog's box allows.
inline constexpr int kMinQuantity = 1;
inline constexpr int kMaxQuantity = 10000;

struct QuantityCheck {
    enum class Problem { None, NotANumber, NotAllowed };
    std::optional<int> quantity; // set when the text is a quantity worth sending
    Problem problem = Problem::None;
    QString message;             // the user's explanation of the problem
};

// `text` as a quantity. Numbers are read under `localeDecimals` (the current
// locale's form the dialog's box shows) and also with either decimal mark, so
// "1,5" and "1.5" are both refused as no whole number, never misread as 15.
QuantityCheck CheckQuantity(const QString& text);
