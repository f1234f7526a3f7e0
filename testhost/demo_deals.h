#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace raz::testhost {

// One deal as the dealer system keeps it: flat values by name (control,
// stock, dealType, vehStatus, buyerType, buyerLast ... lienAmount, vin,
// odometer, odomStatus, saleDate, price, tax, tradeVin, tradeAllowance, color,
// plate). Dates are ISO, amounts dollars as text, absent values empty.
using Deal = QMap<QString, QString>;

// The demo deal set (data/testhost/DemoDeals.json): the deals the RUZ deal
// service returns and the patterns the deal-file drop varies.
class DemoDeals {
public:
    static QString shippedFile();
    // Throws RazError naming the file and what is wrong with it.
    static DemoDeals load(const QString& path);

    const QList<Deal>& deals() const { return m_deals; }
    // The demo deal with this deal or stock number (exact, without regard to case).
    const Deal* find(const QString& field, const QString& number) const;

    // Deal n (from 1) of a generated series: the demo deal n modulo the set,
    // with control number prefix + n in 7 digits (8 characters), its own
    // stock number and varied names, address, odometer, price and date.
    Deal generated(int n, QChar prefix) const;
    // The number n of a generated control or stock number ("G0000042" -> 42), else 0.
    static int generatedNumber(const QString& number);

private:
    QList<Deal> m_deals;
};

} // namespace raz::testhost
