#pragma once

#include <QList>
#include <QString>

class QWidget;

// A strip (27 pixels high) that explains the stock state icons: "Durum
// Açıklaması:" and an icon with its label for each code, in the given order
// (the main window's legend order unless given).
QWidget* CreateLegendStrip(QWidget* parent, const QString& objectName = QStringLiteral("legendStrip"),
                           const QList<int>& order = {});
