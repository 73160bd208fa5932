#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

// One line of a quick order as the dealer gave it: a part code and a quantity.
struct QuickOrderLine {
    int source = 0;       // line of the text or row of the file it came from (1 = first)
    QString code;         // the part code, trimmed
    // For a line separated by blanks only ("56 695 811 2"), the whole line:
    // tried as the code when `code` finds nothing ("56 695 811" with no quantity).
    QString wholeLine;
    int quantity = 1;
    QString problem;      // why the line cannot be ordered; empty when it can
};

// Pasted or typed text: one line per part. Fields are separated by a tab, a
// semicolon or a comma, in that preference, or else by blanks (the last word
// is then the quantity when it is a number). A missing quantity is 1. Blank
// lines are skipped; a first line that names its columns ("Kod;Adet") is a
// header and only gives the columns' places.
std::vector<QuickOrderLine> ParseQuickOrderText(const QString& text);

// Rows of a spreadsheet or CSV file, cells already split, with the same
// header rule; the code is the first column and the quantity the second
// unless a header names them.
std::vector<QuickOrderLine> ParseQuickOrderRows(const QList<QStringList>& rows);

// A part code as compared: blanks, dashes, dots and slashes removed, letters in
// one case, so an OEM number matches however it is written ("56 695 811",
// "56-695-811", "56695811").
QString ComparablePartCode(const QString& code);

// Adds `quantity` to a line that already stands for its code: the code is then
// known to be a code, and a sum past the limit becomes the line's problem.
void AddToLine(QuickOrderLine& line, int quantity);

// Lines of the same part code (as compared) become one, their quantities
// summed, at the place of the first; lines with a problem stay as they are.
std::vector<QuickOrderLine> MergeSameCodes(std::vector<QuickOrderLine> lines);
