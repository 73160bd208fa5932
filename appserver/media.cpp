/*
 * Draws pictures and PDF documents with QPainter and encodes them in memory. Every picture comes
 * from drawCaption and is then encoded as JPEG through TurboJPEG, as an animated GIF through
 * EncodeGif, or as BMP through Qt. Both PDF builders paint through a QPdfWriter on a QBuffer after
 * SetUpPage has made one unit one point. Each returns the finished bytes, and CaptionJpeg throws
 * std::runtime_error when TurboJPEG fails.
 */
#include "media.h"

#include "gifwriter.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <turbojpeg.h>

#include <stdexcept>

namespace appserver::media {
namespace {

QImage drawCaption(const QString& caption, int width, int height, QColor background, int shift = 0)
{
    // Three bytes per pixel, matching TJPF_RGB in CaptionJpeg.
    QImage img(width, height, QImage::Format_RGB888);
    img.fill(background);
    QPainter p(&img);
    p.setPen(QColor(255, 255, 255));
    // A one-pixel outline covers one pixel more than its size, so width - 5 leaves a 2-pixel
    // margin on both sides: at width 100 it spans x 2 to 97.
    p.drawRect(2, 2, width - 5, height - 5);
    QFont f(QStringLiteral("DejaVu Sans"));
    // Text is a fifth of the height, at least 8 pixels: 100 high gives 20, and 30 high gives 8.
    f.setPixelSize(qMax(8, height / 5));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(shift, 0, width, height), Qt::AlignCenter | Qt::TextWordWrap, caption);
    p.end();
    return img;
}

} // namespace

QByteArray CaptionJpeg(const QString& caption, int width, int height, QColor background, int quality)
{
    const QImage img = drawCaption(caption, width, height, background);
    tjhandle h = tjInitCompress();
    if (!h)
        throw std::runtime_error("TurboJPEG cannot start");
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Rows are passed with bytesPerLine because QImage may pad them; TurboJPEG allocates out and
    // sets size.
    const int rc = tjCompress2(h, img.constBits(), width, int(img.bytesPerLine()), height, TJPF_RGB, &out, &size,
                               TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    QByteArray bytes;
    if (rc == 0)
        bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    // Freed and destroyed before the throw below, so a failed compression leaks neither.
    tjFree(out);
    tjDestroy(h);
    if (rc != 0)
        throw std::runtime_error("TurboJPEG cannot compress the picture");
    return bytes;
}

QByteArray CaptionGif(const QString& caption, int width, int height, QColor background, int frames)
{
    std::vector<QImage> images;
    // Shifts rise evenly from left of centre: 4 frames at width 200 give (i - 2) * 200 / 16, that
    // is -25, -12, 0 and 12 pixels.
    for (int i = 0; i < frames; ++i)
        images.push_back(drawCaption(caption, width, height, background, (i - frames / 2) * width / (4 * frames)));
    return EncodeGif(images, 25);
}

QByteArray CaptionBmp(const QString& caption, int width, int height, QColor background)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    drawCaption(caption, width, height, background).save(&buf, "BMP");
    return bytes;
}

namespace {

// A4 in points (72 per inch), so page coordinates are the points of the paper.
void SetUpPage(QPdfWriter& pdf, const QString& title)
{
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // At 72 per inch, A4 is 595 by 842 units, the numbers ReportPdf lays out with.
    pdf.setResolution(72);
    pdf.setTitle(title);
    pdf.setCreator(QStringLiteral("Velkora"));
}

} // namespace

QByteArray SimplePdf(const QString& title, const QStringList& lines)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    SetUpPage(pdf, title);
    QPainter p(&pdf);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(18);
    f.setBold(true);
    p.setFont(f);
    p.drawText(40, 60, title);
    f.setPixelSize(11);
    f.setBold(false);
    p.setFont(f);
    int y = 100;
    for (const QString& line : lines) {
        p.drawText(40, y, line);
        // There is no page break, so every line goes on the one page, 16 points below the one
        // before.
        y += 16;
    }
    p.end();
    return bytes;
}

QByteArray ReportPdf(const ReportDocument& report)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buf);
    SetUpPage(pdf, report.title);
    QPainter p(&pdf);
    // Side margins of 36 points leave 523 points of table width; rows stop at 794, 48 points above
    // the foot of the paper.
    const int left = 36, width = 595 - 2 * left, bottom = 842 - 48, rowHeight = 16;
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(18);
    title.setBold(true);
    QFont text(QStringLiteral("DejaVu Sans"));
    text.setPixelSize(10);
    QFont bold = text;
    bold.setBold(true);

    // The first column takes what the others leave.
    const int others = std::max<int>(0, int(report.columns.size()) - 1);
    // The other columns get at most 90 points each, less when there are many: with 4 columns, 523
    // / 5 is 104, so each takes 90 and the first takes 523 - 270 = 253.
    const int narrow = others > 0 ? std::min(90, width / (others + 2)) : 0;
    const int first = width - narrow * others;
    auto drawRow = [&](int y, const QStringList& cells) {
        int x = left;
        // A row draws only as many cells as both it and the column list have.
        for (int i = 0; i < cells.size() && i < report.columns.size(); ++i) {
            const int w = i == 0 ? first : narrow;
            p.drawText(QRect(x + 2, y, w - 4, rowHeight), (i == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       cells[i]);
            x += w;
        }
    };
    auto drawHeader = [&](int y) {
        p.setFont(bold);
        p.fillRect(QRect(left, y, width, rowHeight), QColor(192, 38, 45));
        p.setPen(Qt::white);
        drawRow(y, report.columns);
        p.setPen(Qt::black);
        p.setFont(text);
        return y + rowHeight + 2;
    };

    p.setFont(title);
    p.drawText(left, 56, report.title);
    p.setFont(text);
    int y = 72;
    for (const QString& line : report.heading) {
        p.drawText(QRect(left, y, width, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += rowHeight;
    }
    y = drawHeader(y + 8);
    for (const QStringList& row : report.rows) {
        // A row that would cross the foot opens a new page, which repeats the column header at 48.
        if (y + rowHeight > bottom) {
            pdf.newPage();
            y = drawHeader(48);
        }
        drawRow(y, row);
        y += rowHeight;
    }
    if (!report.total.isEmpty()) {
        // The total row needs 4 points more than a data row, for its rule line and its offset of
        // 3.
        if (y + rowHeight + 4 > bottom) {
            pdf.newPage();
            y = drawHeader(48);
        }
        p.drawLine(left, y + 1, left + width, y + 1);
        p.setFont(bold);
        drawRow(y + 3, report.total);
    }
    p.end();
    return bytes;
}

} // namespace appserver::media
