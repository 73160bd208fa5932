// velkora-icons DIR: writes the program's icon into DIR in the sizes of the
// freedesktop icon theme (DIR/<n>x<n>/apps/<id>.png).
#include "app/programmark.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless one is chosen, so no display is needed. An explicit
    // QT_QPA_PLATFORM is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkora-icons DIR\n");
        return 2;
    }
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // The size fills both %2 places; for DIR "out" and 16 this gives "out/16x16/apps".
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        // Premultiplied ARGB filled with transparent, so everything outside the mark stays
        // transparent.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PaintProgramMark(painter, QRectF(0, 0, size, size));
        painter.end();
        const QString file = folder + QLatin1Char('/') + QString::fromLatin1(kDesktopId) + QStringLiteral(".png");
        // The first failure returns 1, and the remaining sizes are not written.
        if (!QDir().mkpath(folder) || !image.save(file)) {
            std::fprintf(stderr, "velkora-icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
