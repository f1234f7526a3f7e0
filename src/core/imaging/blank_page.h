#pragma once

#include <QImage>

namespace raz {

// The blank-page test of a scanned page: the share of dark pixels ("ink")
// inside the page less a margin, where feeders leave shadows and edges. A page
// with less ink than the threshold is blank. A line of typed text on a letter
// page is about 0.2% ink; dust and feeder noise stay far below 0.05%.
class BlankPage {
public:
    static constexpr double DefaultThreshold = 0.0005;
    static constexpr double Margin = 0.04;  // of each side
    static constexpr int DarkLevel = 128;   // grey values below are ink

    static double inkRatio(const QImage& page);
    static bool isBlank(const QImage& page, double threshold = DefaultThreshold);
};

} // namespace raz
