// Renders the program's SVG icon into PNGs of the given sizes (the hicolor
// theme's fixed-size folders), at build time.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv)
{
    // Three arguments at least: the SVG file, the output folder and one or more sizes. Usage and
    // size errors exit with 2, an unreadable SVG or a failed write with 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: raz-render-icon ICON.svg OUTPUT-FOLDER SIZE...\n");
        return 2;
    }
    // Set before QGuiApplication is built, so the renderer needs no display on a build machine.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "raz-render-icon: %s is not a valid SVG file\n", argv[1]);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Each size argument gives one square PNG named after it, e.g. "48" writes OUT/48.png; a bad
    // size stops the run, but files already written stay.
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "raz-render-icon: bad size %s\n", argv[i]);
            return 2;
        }
        // The transparent fill keeps the corners clear; render scales the whole drawing to the
        // image's size.
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        painter.end();
        const QString file = QStringLiteral("%1/%2.png").arg(out).arg(size);
        if (!image.save(file)) {
            std::fprintf(stderr, "raz-render-icon: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
