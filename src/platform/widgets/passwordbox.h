#pragma once

#include <QChar>

class QLineEdit;

// Makes the box a password box that shows `mark` for every letter, whatever
// the desktop's own mark is and whatever style sheet the program uses.
void MakePasswordBox(QLineEdit* box, QChar mark = QLatin1Char('*'));
