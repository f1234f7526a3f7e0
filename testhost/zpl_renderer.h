#pragma once

#include <QByteArray>
#include <QString>

class QPainter;

namespace raz::testhost {

// Draws a certificate printer job the way the printer would print it, for the
// part of the printer language (ZPL II) the shipped certificate templates
// use: labels (^XA ... ^XZ, one page each) with their size (^PW, ^LL) and
// home (^LH); fields (^FO origin, ^FD data, ^FS end) in the scalable font
// (^A0, ^CF) with an optional block (^FB); boxes and lines (^GB); PDF417
// (^B7) and POSTNET (^BZ) bar codes with their module width (^BY), drawn
// through libzint. Comments (^FX) and commands outside this set are skipped.
// Dots are 1/203 inch.
class ZplRenderer {
public:
    static constexpr int DotsPerInch = 203;

    // Writes the job to a PDF file; throws RazError when it cannot be written
    // or the job holds no label.
    static void toPdf(const QByteArray& job, const QString& pdfPath);
    // The number of labels (pages) of a job.
    static int labelCount(const QByteArray& job);
};

} // namespace raz::testhost
