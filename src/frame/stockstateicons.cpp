/*
 * Paints and names the stock state icons from one seven-entry table indexed by state code, where
 * each entry holds a draw function, a description and a legend caption. Codes 0 to 6 index the
 * table. Any other code, and a null or non-numeric value, gets a grey question-mark icon and empty
 * text. Icons are painted once into a static cache on first use. The grid column hook sends cell
 * values through the same lookups, so a cell's icon and its meaning text always agree.
 */
#include "frame/stockstateicons.h"

#include "platform/grid/columnspec.h"

#include "platform/widgets/paintedicon.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace {

// A filled disc with a thin darker rim, the ground of every state icon.
void Disc(QPainter& p, const QRectF& r, const QColor& fill)
{
    // The rim pen is 1/16 of the width and the disc is inset 6% on each side so the stroke stays
    // inside the rect; a 16-pixel rect gives a 1-pixel rim around a disc about 14 pixels across.
    p.setPen(QPen(fill.darker(135), r.width() / 16.0));
    p.setBrush(fill);
    p.drawEllipse(r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06,
                             -r.height() * 0.06));
}

QPen Stroke(const QRectF& r, const QColor& colour = Qt::white)
{
    // Symbol strokes are 1/8 of the width, twice the rim, with round caps and joins so short marks
    // keep soft ends at small sizes.
    QPen pen(colour, r.width() / 8.0);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPointF At(const QRectF& r, qreal x, qreal y)
{
    // Maps fractions of the rect to a point, so every drawing scales to any icon size; (0.5, 0.5)
    // is the centre.
    return {r.left() + r.width() * x, r.top() + r.height() * y};
}

void DrawNone(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(205, 45, 45));
    p.setPen(Stroke(r));
    p.drawLine(At(r, 0.33, 0.33), At(r, 0.67, 0.67));
    p.drawLine(At(r, 0.67, 0.33), At(r, 0.33, 0.67));
}

void DrawInStock(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(46, 160, 67));
    p.setPen(Stroke(r));
    // Without NoBrush the tick's open path would be filled with the disc colour left in the brush
    // by Disc.
    p.setBrush(Qt::NoBrush);
    QPainterPath tick;
    tick.moveTo(At(r, 0.28, 0.52));
    tick.lineTo(At(r, 0.44, 0.68));
    tick.lineTo(At(r, 0.72, 0.36));
    p.drawPath(tick);
}

void DrawCallUs(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(33, 118, 200));
    // A handset: two ear pieces joined by a bow.
    p.setPen(Stroke(r));
    p.setBrush(Qt::NoBrush);
    QPainterPath bow;
    bow.moveTo(At(r, 0.32, 0.36));
    bow.quadTo(At(r, 0.5, 0.22), At(r, 0.68, 0.36));
    p.drawPath(bow);
    // From here on the shapes are filled white with no outline: the two ear pieces and the block
    // below the bow.
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(At(r, 0.24, 0.36), At(r, 0.4, 0.5)), r.width() * 0.04,
                      r.width() * 0.04);
    p.drawRoundedRect(QRectF(At(r, 0.6, 0.36), At(r, 0.76, 0.5)), r.width() * 0.04,
                      r.width() * 0.04);
    p.drawRect(QRectF(At(r, 0.36, 0.58), At(r, 0.64, 0.74)));
}

void DrawOnTheWay(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(232, 128, 28));
    // A small lorry.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(At(r, 0.2, 0.34), At(r, 0.56, 0.62)));
    QPainterPath cab;
    cab.moveTo(At(r, 0.58, 0.42));
    cab.lineTo(At(r, 0.7, 0.42));
    cab.lineTo(At(r, 0.8, 0.52));
    cab.lineTo(At(r, 0.8, 0.62));
    cab.lineTo(At(r, 0.58, 0.62));
    cab.closeSubpath();
    p.drawPath(cab);
    // The wheel radius is 7% of the width, centred at 0.68, just below the body's lower edge at
    // 0.62.
    const qreal wheel = r.width() * 0.07;
    p.drawEllipse(At(r, 0.32, 0.68), wheel, wheel);
    p.drawEllipse(At(r, 0.68, 0.68), wheel, wheel);
}

void DrawSpecialOrder(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(128, 72, 170));
    // A five-pointed star.
    QPainterPath star;
    const QPointF centre = r.center();
    const qreal outer = r.width() * 0.3;
    const qreal inner = outer * 0.45;
    // Ten vertices alternate between the outer and inner radius, starting straight up at −π/2 and
    // stepping 36°, which gives five points.
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 ? inner : outer;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        i ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(star);
}

void DrawBeingSupplied(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(0, 140, 140));
    // A clock face.
    p.setPen(Stroke(r));
    // The disc serves as the face; one hand points straight up and the other down to the right.
    p.drawLine(r.center(), At(r, 0.5, 0.28));
    p.drawLine(r.center(), At(r, 0.68, 0.58));
}

void DrawRunningLow(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(240, 190, 30));
    // Three bars, the first one filled: little left.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        // Each bar steps 0.18 right and 0.12 up while all end at 0.72, so the heights are 0.16,
        // 0.28 and 0.40 of the icon.
        const qreal left = 0.26 + i * 0.18;
        const qreal top = 0.56 - i * 0.12;
        p.setBrush(i == 0 ? QColor(Qt::white) : QColor(255, 255, 255, 110));
        p.drawRect(QRectF(At(r, left, top), At(r, left + 0.12, 0.72)));
    }
}

void DrawUnknown(QPainter& p, const QRectF& r)
{
    Disc(p, r, QColor(150, 156, 164));
    p.setPen(Qt::white);
    QFont font;
    font.setBold(true);
    // The glyph is 62% of the rect's height, with a floor of 1 pixel so a tiny rect still gives a
    // valid font size.
    font.setPixelSize(qMax(1, int(r.height() * 0.62)));
    p.setFont(font);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
}

struct StateSpec {
    void (*draw)(QPainter&, const QRectF&);
    const char* description; // what the state means (tooltips, filters, exports)
    const char* legendLabel; // the legend's own words for it
};

// The index is the state code, and Known bounds lookups by this table's size, so adding or
// reordering entries changes which code means what.
const std::array<StateSpec, 7> kStates{{
    {DrawNone, "Yok", " Yok  "},
    {DrawInStock, "Var", " Stok mevcut  "},
    {DrawCallUs, "Telefon Açınız", " Telefon Açınız  "},
    {DrawOnTheWay, "Yolda", " Yolda  "},
    {DrawSpecialOrder, "Özel Sipariş", " Özel Sipariş  "},
    {DrawBeingSupplied, "Tedarik Sürecinde", " Tedarik Sürecinde "},
    {DrawRunningLow, "Azalıyor", "  Az var    "},
}};

bool Known(int durum)
{
    // Both ends are checked, so negative codes, such as the −1 used for empty values, count as
    // unknown.
    return durum >= 0 && durum < int(kStates.size());
}

} // namespace

QIcon StockStateIcon(int durum)
{
    // Built once per code: grids ask for the icon of every visible row.
    static const std::array<QIcon, 8> icons = [] {
        std::array<QIcon, 8> built;
        for (size_t i = 0; i < kStates.size(); ++i)
            built[i] = PaintedIcon(kStates[i].draw);
        built[7] = PaintedIcon(DrawUnknown);
        return built;
    }();
    return Known(durum) ? icons[size_t(durum)] : icons[7];
}

QString StockStateLegendLabel(int durum)
{
    return Known(durum) ? QString::fromUtf8(kStates[size_t(durum)].legendLabel) : QString();
}

QString StockStateMeaning(const QVariant& durum)
{
    bool ok = false;
    // The null check comes before the code is used, so an empty field yields empty text rather
    // than the description of code 0; ok rejects values that are not numbers.
    const int code = durum.toInt(&ok);
    return durum.isNull() || !ok || !Known(code) ? QString() : QString::fromUtf8(kStates[size_t(code)].description);
}

QString StockStateLegendHeading()
{
    return QStringLiteral("Durum Açıklaması:    ");
}

QList<int> StockStateLegendOrder()
{
    // The codes in the order they are shown, left to right, rather than in numeric order: in stock
    // first and none last.
    return {1, 6, 2, 3, 5, 4, 0};
}

void UseStockStateIcons(ColumnSpec& spec)
{
    spec.display = DisplayKind::Icon;
    // Both the icon and the text go through the same validity checks, so a cell with the unknown
    // icon also shows no meaning text.
    spec.icon = [](const QVariant& value) {
        bool ok = false;
        const int durum = value.toInt(&ok);
        // An empty state has an icon of its own.
        return StockStateIcon(value.isNull() || !ok ? -1 : durum);
    };
    spec.valueText = StockStateMeaning;
}
