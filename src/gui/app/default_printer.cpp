/*
 * Sends text lines or images to the system's default printer, or, when there is none, to a PDF
 * file. openPrinter picks the destination and PrintJob opens a painter on it and measures the
 * printable page. printLines and printImages then draw onto that page, adding a new page as each
 * one fills. Both return the PDF path, which is empty when a real printer took the job.
 */
#include "gui/app/default_printer.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <memory>

namespace raz {

namespace {

// When a printer exists, pdfPath is cleared, so an empty result means the job was printed.
// Otherwise each character outside letters, digits, space, "_", "." and "-" becomes "_": "Deal
// 12/3" becomes "Deal 12_3.pdf" in pdfFolder(), which is created first.
std::unique_ptr<QPrinter> openPrinter(const QString& documentName, QString& pdfPath)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(documentName);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) {
        printer->setPrinterName(info.printerName());
        pdfPath.clear();
        return printer;
    }
    QString base = documentName;
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9 _.-]")), QStringLiteral("_"));
    QDir().mkpath(DefaultPrinter::pdfFolder());
    pdfPath = QDir(DefaultPrinter::pdfFolder()).filePath(base + QStringLiteral(".pdf"));
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdfPath);
    return printer;
}

// One print job: the printer (or PDF), a painter on it, the printable page.
struct PrintJob {
    std::unique_ptr<QPrinter> printer;
    // Declared after printer, so it is destroyed first and a painter still open when an exception
    // leaves the job ends before its device goes.
    QPainter painter;
    QString pdf;
    QRect page;

    explicit PrintJob(const QString& documentName)
    {
        printer = openPrinter(documentName, pdf);
        // A painter that cannot start on the device aborts the job with a RazError, before any
        // page is measured.
        if (!painter.begin(printer.get()))
            throw RazError(QStringLiteral("Unable to print ") + documentName);
        page = printer->pageLayout().paintRectPixels(printer->resolution());
    }
};

QFont courierNew()
{
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    // QFontInfo reports the font actually matched, so a machine without a fixed-pitch match falls
    // back to the system's fixed font, also at 10 pt.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(10);
    }
    return font;
}

} // namespace

QString DefaultPrinter::pdfFolder()
{
    // Uses the app's default export folder when ZAZAVizavidivav::exists(), and the system temp
    // folder otherwise.
    if (ZAZAVizavidivav::exists())
        return app().DefaultExportDir();
    return QDir::tempPath();
}

QString DefaultPrinter::printLines(const QStringList& lines, const QString& documentName)
{
    PrintJob job(documentName);
    QPainter& painter = job.painter;
    painter.setFont(courierNew());
    const QFontMetrics metrics(painter.font(), job.printer.get());
    const QRect& page = job.page;
    const int lineHeight = metrics.lineSpacing();
    // y is a baseline. With ascent 100, descent 30, line spacing 140 and a page 1000 high,
    // baselines fall at 100, 240 … 940; the next, 1080, would end at 1110 > 1000, so it starts a
    // new page at 100.
    int y = metrics.ascent();
    for (const QString& line : lines) {
        if (y + metrics.descent() > page.height()) {
            job.printer->newPage();
            y = metrics.ascent();
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    painter.end();
    return job.pdf;
}

QString DefaultPrinter::printImage(const QImage& image, const QString& documentName)
{
    return printImages({image}, documentName);
}

QString DefaultPrinter::printImages(const QList<QImage>& pages, const QString& documentName)
{
    PrintJob job(documentName);
    const QRect& page = job.page;
    // One image per page: each image after the first starts a new page. An empty list still opens
    // the job and the painter.
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            job.printer->newPage();
        drawScaled(job.painter, page, pages[i]);
    }
    job.painter.end();
    return job.pdf;
}

void DefaultPrinter::drawScaled(QPainter& painter, const QRect& page, const QImage& image)
{
    const bool portrait = page.height() >= page.width();
    QSize target = image.size();
    if (portrait)
        target = QSize(page.width(), image.width() > 0 ? int(qint64(image.height()) * page.width() / image.width()) : 0);
    else
        target = QSize(image.height() > 0 ? int(qint64(image.width()) * page.height() / image.height()) : 0, page.height());
    painter.drawImage(QRect(QPoint(0, 0), target), image);
}

} // namespace raz
