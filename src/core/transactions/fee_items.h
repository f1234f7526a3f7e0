#pragma once

#include <QList>
#include <QString>

namespace raz {

// The fee items the host returns in a registration's Section9 ("name=value"
// items separated by "|"), as the fee grids and the "Fees.db" table show
// them, with a last "TOTAL" row.
class TFeeItems {
public:
    struct Row {
        QString description;
        double amount = 0;
    };

    // The rows of a Section9 text for a vehicle of that type and usage: the
    // mailing-address items, the combined name and the host's own total are
    // not fees; an item that does not convert to an amount is skipped; a
    // "WT 1008" item shows only for trucks of usage 4, RVs and trailers.
    // The host writes a fee line as "FeeLineNN=description;amount".
    static QList<Row> parse(const QString& section9, const QString& vehType, const QString& usage);
    static double total(const QList<Row>& rows);
    // "0.00"
    static QString amountText(double amount);

    // Empties "Fees.db" (tables folder) and fills it with the rows and a last "TOTAL" row.
    static void store(const QList<Row>& rows);
};

} // namespace raz
