#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rows of the first worksheet of an .xlsx file (an Office Open XML
// package): cell texts as shown, numbers in their stored form ("2", "12.5"),
// shared and inline strings, empty cells where a row skips columns. No
// formulas are evaluated; a cell's stored result is taken.
struct XlsxRows {
    QList<QStringList> rows;
    QString error; // set when the file is no readable workbook
};

XlsxRows ReadXlsxRows(const QString& path);

// Limits against hostile files: a part list has no more.
inline constexpr qint64 kMaxXlsxPartBytes = 64LL * 1024 * 1024; // one unpacked part
inline constexpr int kMaxXlsxRows = 100000;
inline constexpr int kMaxXlsxColumns = 256;
