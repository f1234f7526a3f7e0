#pragma once

#include <QImage>
#include <QList>

class QPainter;
class QRect;
#include <QString>
#include <QStringList>

namespace raz {

// Prints to the default printer; on a machine without one, to a PDF file named
// after the document in the default export folder. Each call returns the PDF's
// path, or an empty text when the printer took the job.
class DefaultPrinter {
public:
    // Plain text, one printer line per line, in "Courier New" 10 pt (or the
    // system's fixed-width font where that is missing).
    static QString printLines(const QStringList& lines, const QString& documentName);
    // A picture scaled to the page: to the page width on a portrait page, else
    // to the page height, keeping its proportions.
    static QString printImage(const QImage& image, const QString& documentName);
    // Pictures, one a page, each scaled like printImage, in one job.
    static QString printImages(const QList<QImage>& pages, const QString& documentName);

    // The folder PDFs go to when there is no printer.
    static QString pdfFolder();

private:
    static void drawScaled(QPainter& painter, const QRect& page, const QImage& image);
};

} // namespace raz
