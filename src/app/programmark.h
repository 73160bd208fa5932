#pragma once

#include <QIcon>
#include <QRectF>

class QPainter;

// The program's mark: a red shield with a white V cut into it. The header
// logo, the windows' icon and the icons of the installed program are all
// painted by this one function.
void PaintProgramMark(QPainter& painter, const QRectF& square);

// The mark as the windows' icon, in the usual sizes.
QIcon ProgramIcon();

// The name the desktop knows the program by (desktop entry, AppStream).
inline constexpr const char* kDesktopId = "tr.com.velkora.b2b";
