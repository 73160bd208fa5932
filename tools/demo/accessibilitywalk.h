#pragma once

#include <QStringList>

class QWidget;

// What a screen reader finds in `window`: one line for every shown
// interactive control (button, box, list, grid, tab, …) whose accessible
// name is empty, saying where it is.
QStringList UnnamedControls(QWidget* window);
