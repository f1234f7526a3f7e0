/*
 * inkRatio converts the page to 8-bit grey, drops Margin of the width and height from each side,
 * and returns the share of the inner pixels darker than DarkLevel; isBlank compares that share
 * with the threshold.
 */
#include "imaging/blank_page.h"

namespace raz {

double BlankPage::inkRatio(const QImage& page)
{
    if (page.isNull())
        return 0.0;
    const QImage grey = page.format() == QImage::Format_Grayscale8 ? page : page.convertToFormat(QImage::Format_Grayscale8);
    const int mx = int(grey.width() * Margin);
    // For a page 1000 pixels wide the margin is 40, so columns 40 to 959 are counted, 920 in all.
    const int my = int(grey.height() * Margin);
    const int x0 = mx, x1 = grey.width() - mx, y0 = my, y1 = grey.height() - my;
    // A null page, or one too small to keep an inner area, has no ink and so tests blank.
    if (x1 <= x0 || y1 <= y0)
        return 0.0;
    qint64 dark = 0;
    for (int y = y0; y < y1; ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = x0; x < x1; ++x)
            dark += line[x] < DarkLevel;
    }
    return double(dark) / (double(x1 - x0) * double(y1 - y0));
}

bool BlankPage::isBlank(const QImage& page, double threshold)
{
    return inkRatio(page) < threshold;
}

} // namespace raz
