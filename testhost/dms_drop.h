#pragma once

#include "imports/deal_scrambler.h"

#include <QString>
#include <QStringList>

namespace raz::testhost {

class DemoDeals;

// Writes deal files as the dealer systems export them, for imports, tests and
// benchmarks ("raz-testhost dms drop"):
//   GEN  comma-delimited, a header row, dates MMDDYYYY, plain text;
//   ADP  every field quoted, dates MM/DD/YYYY, scrambled with the ".ADP" key;
//   REY  ISO dates, scrambled after its first 12 bytes with the ".REY" key;
//   ILX  the header layout ("HEADER:" and "DEAL DATA:" lines) without control
//        numbers, for the XML road.
// The deals are those of the demo set, varied (DemoDeals::generated).
class DmsDrop {
public:
    struct Options {
        QString format;   // ADP, REY, GEN or ILX
        int count = 1;    // deals
        int perFile = 1;  // deals per file
        int first = 1;    // number of the first deal of the series
        QString dir;
    };

    DmsDrop(const DemoDeals& deals, DealScrambler::Keys keys);
    // The files written, in order. Throws RazError when it cannot write.
    QStringList write(const Options& options) const;

    // The header row and one deal's row of a format (not scrambled).
    static QString headerRow(const QString& format);
    static QString dealRow(const QString& format, const class QMap<QString, QString>& deal);

    // The scramble keys of the project settings file beside the executable.
    static DealScrambler::Keys shippedKeys();

private:
    const DemoDeals& m_deals;
    DealScrambler m_scrambler;
};

} // namespace raz::testhost
