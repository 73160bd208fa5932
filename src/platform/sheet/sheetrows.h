#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows of a file a user opens as a list: an .xlsx workbook (its first
// sheet) by its content, anything else as CSV text (UTF-8, or the Turkish
// Windows code page when it is no valid UTF-8).
struct SheetRows {
    QList<QStringList> rows;
    QString error; // set when the file cannot be read; the rows are then empty
};

SheetRows ReadSheetRows(const QString& path);

inline constexpr qint64 kMaxCsvBytes = 32LL * 1024 * 1024;
