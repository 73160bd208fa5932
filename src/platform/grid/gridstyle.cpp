/*
 * Turns a GridStyle into what Qt needs: a font from its family and pixel size, a set of colours
 * for a named skin, and a style sheet that fills numbered placeholders with those colours.
 */
#include "platform/grid/gridstyle.h"

QFont GridStyle::font() const
{
    QFont f(fontFamily);
    f.setPixelSize(fontPixelSize);
    return f;
}

// The name is matched without regard to case. Any other name, the empty one included, gives the
// defaults unchanged. Neither skin touches text or selectedText, and both turn headerBold off.
GridStyle GridStyle::skin(const QString& name)
{
    GridStyle s;
    if (name.compare(QLatin1String("VS2010"), Qt::CaseInsensitive) == 0) {
        s.headerBackground = QColor(188, 199, 216);
        s.headerText = QColor(30, 57, 91);
        s.headerBold = false;
        s.evenRow = QColor(Qt::white);
        s.oddRow = QColor(240, 244, 250);
        s.selectedRow = QColor(255, 232, 166);
        s.gridLines = QColor(214, 223, 236);
        s.footerBackground = QColor(214, 223, 236);
        s.footerText = QColor(30, 57, 91);
    } else if (name.compare(QLatin1String("silver"), Qt::CaseInsensitive) == 0) {
        s.headerBackground = QColor(220, 222, 226);
        s.headerText = QColor(59, 59, 59);
        s.headerBold = false;
        s.evenRow = QColor(Qt::white);
        s.oddRow = QColor(246, 246, 247);
        s.selectedRow = QColor(199, 209, 224);
        s.gridLines = QColor(210, 212, 216);
        s.footerBackground = QColor(230, 231, 233);
        s.footerText = QColor(59, 59, 59);
    }
    return s;
}

// QColor::name() gives "#rrggbb", so the alpha of a colour plays no part here. Placeholder %3
// (gridLines) fills both the table's gridline colour and the right border of each horizontal
// section.
QString GridStyleSheet(const GridStyle& s)
{
    return QStringLiteral(
               "QTableView { background: %1; alternate-background-color: %2; gridline-color: %3;"
               " color: %4; selection-background-color: %5; selection-color: %6; }"
               // No font: the header draws its captions in its own (GridHeader).
               "QHeaderView::section:horizontal { background: %7; color: %8;"
               " border: none; border-right: 1px solid %3; padding: 0 2px; }"
               "QHeaderView::section:vertical { background: %7; border: none; }"
               "QTableView QTableCornerButton::section { background: %7; border: none; }")
        .arg(s.evenRow.name(), s.oddRow.name(), s.gridLines.name(), s.text.name(), s.selectedRow.name(),
             s.selectedText.name(), s.headerBackground.name(), s.headerText.name());
}
