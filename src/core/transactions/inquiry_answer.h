#pragma once

#include <QString>
#include <QStringList>

namespace raz {

class TDataSet;

// The host's answer to an inquiry as a person reads it: title, plate, vehicle,
// owners, brands, liens, conditions (recalls) and the host's messages, from the
// current record of the inquiry table. Empty lines are left out; a record the
// host has not answered yet gives only its messages.
class TInquiryAnswer {
public:
    static QStringList lines(const TDataSet& inquiry);
    // True when the record holds an answer (a title, plate, VIN or owner).
    static bool answered(const TDataSet& inquiry);
};

} // namespace raz
