#pragma once

#include <QString>

namespace raz {

class TDataSet;

// The deal a registration hands over to ATC: a JSON object text whose members
// come in the order the service reads them (the second owner's last name
// twice), with dates turned from "MM/DD/YYYY" into "YYYY-MM-DD".
class TAtcDealText {
public:
    static QString build(const TDataSet& record);
    // "05/01/2024" -> "2024-05-01"; other texts unchanged.
    static QString isoDate(const QString& date);
};

} // namespace raz
