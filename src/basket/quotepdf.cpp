/*
 * Draws a priced quote as an A4 PDF with QPainter and writes it through QSaveFile. WriteQuotePdf
 * opens the save file. PaintQuote sets up the writer at 72 dpi so coordinates are points, then
 * calls QuotePainter::page once per page. The file is committed only when painting ended well.
 * Each page repeats the header and the table heading and shows its slice of 20 lines; only the
 * last page gets the totals and note. Lines and priced.lines are read at the same index, so the
 * two must have the same length.
 */
#include "basket/quote.h"

#include "platform/format/formatfloat.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>

namespace {

// Also used by PaintQuote to count pages.
constexpr int kLinesPerPage = 20;
constexpr double kPageWidth = 595; // A4 in points
constexpr double kLeft = 40;
// Leaves 515 points between kLeft and kRight, the sum of the column widths in kColumns; a width
// change must keep that sum.
constexpr double kRight = kPageWidth - 40;
constexpr double kRowHeight = 20;

// Money text in the shared money format with a " TL" suffix.
QString Money(double value)
{
    return FormatFloat(QString::fromLatin1(kMoneyFormat), value) + QStringLiteral(" TL");
}

QString Quantity(double value)
{
    return FormatFloat(QStringLiteral("#,##0.##"), value);
}

QString Day(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

struct Column {
    const char* caption;
    double width;
    Qt::Alignment align;
};

// Kod, Açıklama, Marka, Adet, Birim Fiyat, Tutar: 515 points across the page.
const Column kColumns[] = {
    {"Kod", 72, Qt::AlignLeft},         {"Açıklama", 163, Qt::AlignLeft},    {"Marka", 60, Qt::AlignLeft},
    {"Adet", 35, Qt::AlignRight},       {"Birim Fiyat", 100, Qt::AlignRight}, {"Tutar", 85, Qt::AlignRight},
};

class QuotePainter {
public:
    QuotePainter(QPainter& p, const QuoteDocument& q) : m_p(p), m_q(q) {}

    // Draws one whole page: header, the table slice for index, the totals only on the last page,
    // then the page number near the foot, e.g. "Sayfa 2 / 3".
    void page(int index, int pages)
    {
        double y = header();
        y = table(y, index);
        if (index == pages - 1)
            totals(y + 10);
        m_p.setFont(font(8));
        m_p.drawText(QRectF(kLeft, 800, kRight - kLeft, 14), Qt::AlignRight,
                     QStringLiteral("Sayfa %1 / %2").arg(index + 1).arg(pages));
    }

private:
    QFont font(double points, bool bold = false) const
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(points);
        f.setBold(bold);
        // No ligatures: "fiyat" is copied and searched as typed, not with "ﬁ".
        f.setStyleStrategy(QFont::PreferNoShaping);
        return f;
    }

    // The firm name and address lines (13 points each from 64) go on the left; the title, date and
    // validity go on the right. The customer line starts at max(y, 96) + 8, e.g. three address
    // lines end at 103, giving 111. The returned y leaves a 10-point gap after the customer or
    // phone line.
    double header()
    {
        m_p.setFont(font(15, true));
        m_p.drawText(QRectF(kLeft, 40, 320, 22), Qt::AlignLeft | Qt::AlignVCenter, m_q.firmName);
        m_p.setFont(font(9));
        double y = 64;
        for (const QString& line : m_q.firmAddress) {
            m_p.drawText(QRectF(kLeft, y, 320, 13), Qt::AlignLeft, line);
            y += 13;
        }
        m_p.setFont(font(16, true));
        m_p.drawText(QRectF(kRight - 200, 40, 200, 22), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("FİYAT TEKLİFİ"));
        m_p.setFont(font(9));
        m_p.drawText(QRectF(kRight - 200, 64, 200, 13), Qt::AlignRight,
                     QStringLiteral("Tarih: %1").arg(Day(m_q.date)));
        m_p.drawText(QRectF(kRight - 200, 77, 200, 13), Qt::AlignRight,
                     QStringLiteral("Geçerlilik: %1").arg(Day(m_q.validUntil)));
        y = std::max(y, 96.0) + 8;
        m_p.setFont(font(10, true));
        m_p.drawText(QRectF(kLeft, y, kRight - kLeft, 15), Qt::AlignLeft,
                     QStringLiteral("Sayın: %1").arg(m_q.customerName));
        y += 15;
        if (!m_q.customerPhone.isEmpty()) {
            m_p.setFont(font(9));
            m_p.drawText(QRectF(kLeft, y, kRight - kLeft, 13), Qt::AlignLeft,
                         QStringLiteral("Telefon: %1").arg(m_q.customerPhone));
            y += 13;
        }
        return y + 10;
    }

    // Draws the red heading row, then lines first to last − 1 of this page. With 45 lines, page 1
    // shows 20–39 and page 2 shows 40–44. Returns the y under the last row for the totals.
    double table(double y, int pageIndex)
    {
        // The heading row has room for a caption on two lines ("Birim Fiyat (KDV'li)").
        constexpr double kHeadingHeight = 28;
        m_p.fillRect(QRectF(kLeft, y, kRight - kLeft, kHeadingHeight), QColor(192, 38, 45));
        m_p.setPen(Qt::white);
        m_p.setFont(font(8.5, true));
        double x = kLeft;
        for (const Column& c : kColumns) {
            QString caption = QString::fromUtf8(c.caption);
            if (caption == QLatin1String("Birim Fiyat") && m_q.withVat)
                caption += QStringLiteral(" (KDV'li)");
            m_p.drawText(QRectF(x + 3, y, c.width - 6, kHeadingHeight), c.align | Qt::AlignVCenter | Qt::TextWordWrap,
                         caption);
            x += c.width;
        }
        m_p.setPen(Qt::black);
        y += kHeadingHeight;
        m_p.setFont(font(8.5));
        const size_t first = size_t(pageIndex) * kLinesPerPage;
        const size_t last = std::min(m_q.lines.size(), first + kLinesPerPage);
        for (size_t i = first; i < last; ++i) {
            const QuoteLine& line = m_q.lines[i];
            const QuotedLine& priced = m_q.priced.lines[i];
            // Every second row of the page is shaded, counted from the page's first row.
            if ((i - first) % 2)
                m_p.fillRect(QRectF(kLeft, y, kRight - kLeft, kRowHeight), QColor(243, 245, 248));
            const QString cells[] = {line.code, line.name, line.maker, Quantity(line.quantity),
                                     Money(priced.unitPrice), Money(priced.amount)};
            x = kLeft;
            for (size_t c = 0; c < std::size(kColumns); ++c) {
                const QRectF cell(x + 3, y, kColumns[c].width - 6, kRowHeight);
                m_p.drawText(cell, kColumns[c].align | Qt::AlignVCenter,
                             m_p.fontMetrics().elidedText(cells[c], Qt::ElideRight, int(cell.width())));
                x += kColumns[c].width;
            }
            y += kRowHeight;
        }
        m_p.drawLine(QPointF(kLeft, y), QPointF(kRight, y));
        return y;
    }

    // Three right-aligned total rows, then the validity sentence and, when the note is not blank,
    // the note wrapped into a 120-point-high box.
    void totals(double y)
    {
        const std::pair<QString, double> rows[] = {
            {QStringLiteral("Ara Toplam"), m_q.priced.totals.net},
            {QStringLiteral("KDV"), m_q.priced.totals.vat},
            {QStringLiteral("Genel Toplam"), m_q.priced.totals.total},
        };
        for (const auto& [caption, value] : rows) {
            // The grand total is recognised by its caption, so renaming that caption here also
            // changes which row is bold.
            const bool last = caption == QLatin1String("Genel Toplam");
            m_p.setFont(font(last ? 10.5 : 9, last));
            m_p.drawText(QRectF(kRight - 260, y, 140, 16), Qt::AlignRight | Qt::AlignVCenter, caption + QLatin1Char(':'));
            m_p.drawText(QRectF(kRight - 115, y, 115, 16), Qt::AlignRight | Qt::AlignVCenter, Money(value));
            y += 17;
        }
        y += 14;
        m_p.setFont(font(9));
        m_p.drawText(QRectF(kLeft, y, kRight - kLeft, 14), Qt::AlignLeft,
                     QStringLiteral("Bu teklif %1 tarihine kadar geçerlidir. Fiyatlar %2.")
                         .arg(Day(m_q.validUntil),
                              m_q.withVat ? QStringLiteral("KDV dahildir") : QStringLiteral("KDV hariçtir")));
        y += 20;
        if (!m_q.note.trimmed().isEmpty()) {
            m_p.setFont(font(9, true));
            m_p.drawText(QRectF(kLeft, y, kRight - kLeft, 14), Qt::AlignLeft, QStringLiteral("Not:"));
            m_p.setFont(font(9));
            m_p.drawText(QRectF(kLeft, y + 15, kRight - kLeft, 120), Qt::AlignLeft | Qt::TextWordWrap, m_q.note);
        }
    }

    QPainter& m_p;
    const QuoteDocument& m_q;
};

// Returns false when the page size cannot be set or painting cannot start; otherwise returns the
// result of ending the painter.
bool PaintQuote(QIODevice& device, const QuoteDocument& quote)
{
    QPdfWriter writer(&device);
    if (!writer.setPageSize(QPageSize(QPageSize::A4)))
        return false;
    writer.setResolution(72); // a unit is a point
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Fiyat Teklifi - %1").arg(quote.customerName));
    writer.setCreator(QStringLiteral("Velkora B2B"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    // Pages are the line count divided by 20, rounded up, and at least 1, so 41 lines give 3 pages
    // and an empty quote still gets one page with its header and totals.
    const int pages = std::max(1, int((quote.lines.size() + kLinesPerPage - 1) / kLinesPerPage));
    QuotePainter draw(painter, quote);
    for (int i = 0; i < pages; ++i) {
        // The writer already holds the first page, so a new page is started only before each later
        // one.
        if (i > 0)
            writer.newPage();
        draw.page(i, pages);
    }
    return painter.end();
}

} // namespace

bool WriteQuotePdf(const QString& path, const QuoteDocument& quote)
{
    // Written aside and put in place when whole: a failed write leaves nothing half made.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Returning without commit leaves the save file uncommitted, and QSaveFile discards it.
    if (!PaintQuote(file, quote))
        return false;
    return file.commit();
}

