#pragma once

#include <QList>
#include <QStringList>

// The rows of CSV text: fields separated by the first of semicolon, tab or
// comma that the first line holds (a semicolon is what spreadsheets write
// under a decimal comma), double quotes around a field that holds one of
// them, a doubled quote inside. A line break inside quotes stays in the field.
QList<QStringList> CsvRows(const QString& text);
