#pragma once

#include <QStringList>

namespace raz {

class TDataSet;
class TTransmission;

// Adding a business customer at the host for a party of the current
// registration (0 owner 1, 1 owner 2, 2 lessee) through the one-row table
// AddCo.db. The "Add Company Transaction" dialog edits the row between
// prepare() and send().
class TAddBusinessCustomer {
public:
    TAddBusinessCustomer(TDataSet& regt, TDataSet& addCo, TTransmission& transmission);

    // Empties AddCo and fills a new row from the party (the county as its description).
    void prepare(int party);
    // Posts the row and sends it; true when the host accepted (RegCertFee then
    // holds the host's customer number).
    bool send(QStringList* messages);
    // Copies the accepted row back into the registration (the county as its
    // code), remembers the customer in the owner table and empties OwnChg1.
    void applyAccepted(int party);

private:
    TDataSet& m_regt;
    TDataSet& m_addCo;
    TTransmission& m_transmission;
};

} // namespace raz
