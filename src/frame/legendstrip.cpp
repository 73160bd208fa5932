/*
 * Builds a fixed-height row made of a heading and then, for each stock state code, its icon
 * followed by its label, all taken from the stock state functions. A stretch at the end keeps the
 * items packed to the left. An empty order list falls back to the standard legend order.
 */
#include "frame/legendstrip.h"

#include "frame/stockstateicons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

constexpr int kIconSide = 16;

// Paints its icon at the screen's own resolution.
class LegendIcon : public QWidget {
public:
    LegendIcon(const QIcon& icon, QWidget* parent) : QWidget(parent), m_icon(icon)
    {
        // The fixed size gives every icon an equal 16-pixel slot in the row, whatever sizes the
        // QIcon itself holds.
        setFixedSize(kIconSide, kIconSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_icon.paint(&painter, rect());
    }

private:
    QIcon m_icon;
};

} // namespace

QWidget* CreateLegendStrip(QWidget* parent, const QString& objectName, const QList<int>& order)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(objectName);
    strip->setFixedHeight(27);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(2);

    // Dark slate text, also without the style sheet.
    QPalette slate = strip->palette();
    slate.setColor(QPalette::WindowText, QColor(67, 76, 88));

    auto addText = [&](const QString& text, const QString& name) {
        auto* label = new QLabel(text, strip);
        label->setObjectName(name);
        label->setPalette(slate);
        row->addWidget(label);
    };
    addText(StockStateLegendHeading(), QStringLiteral("legendHeading"));
    // Object names carry the code, so code 6 gives legendIcon6 and legendLabel6 and each pair can
    // be found by its state.
    for (int durum : order.isEmpty() ? StockStateLegendOrder() : order) {
        auto* icon = new LegendIcon(StockStateIcon(durum), strip);
        icon->setObjectName(QStringLiteral("legendIcon%1").arg(durum));
        row->addWidget(icon);
        addText(StockStateLegendLabel(durum), QStringLiteral("legendLabel%1").arg(durum));
    }
    row->addStretch(1);
    return strip;
}
