/*
 * Moves a party of a registration into the one-row AddCo table for a host add-customer request
 * and, once the host accepts it, copies the row back. Both directions use the same column pairs
 * from kMappings, so prepare() and applyAccepted() must get the same party. The county goes out as
 * its description and comes back as its code. applyAccepted also records the customer through
 * TCustomerSearch::RememberCustomer.
 */
#include "transactions/add_business_customer.h"

#include "data/dataset.h"
#include "host/name_value_list.h"
#include "host/record_fields.h"
#include "host/transmission.h"
#include "maintenance/lookup_codes.h"
#include "transactions/customer_search.h"

namespace raz {

using namespace recordfields;

namespace {

// AddCo column = RegT column of each party ("NA": not mapped).
const char* const kMappings[3] = {
    "RegCertFee=Own1Id,CompanyID=Own1Character,CompanyName=Own1LastName,LegalAddress1=OwnAddress1,"
    "LegalAddress2=OwnDwellAddress1,LegalZip=OwnZip,LegalCity=OwnCity,LegalState=OwnState,LegalCounty=OwnCounty",
    "RegCertFee=Own2Id,CompanyID=Own2Character,CompanyName=Own2LastName,LegalAddress1=NA,LegalAddress2=NA,"
    "LegalZip=Lien2MiddleName,LegalCity=NA,LegalState=NA,LegalCounty=NA",
    "RegCertFee=Lease2Character,CompanyID=Lease1Character,CompanyName=InsAgent,LegalAddress1=LeaseAddress,"
    "LegalAddress2=NA,LegalZip=LeaseZip,LegalCity=LeaseCity,LegalState=LeaseState,LegalCounty=LeaseCounty",
};

// Splits the party's "AddCo=RegT" pairs and drops those whose RegT side is NA. A party outside 0
// to 2 gets an empty list: prepare() then leaves a blank row, and applyAccepted() copies no
// columns.
QList<QPair<QString, QString>> mapping(int party)
{
    QList<QPair<QString, QString>> out;
    if (party < 0 || party > 2)
        return out;
    for (const QString& pair : QString::fromLatin1(kMappings[party]).split(QLatin1Char(','))) {
        const QString to = pair.section(QLatin1Char('='), 0, 0);
        const QString from = pair.section(QLatin1Char('='), 1, 1);
        if (from != QLatin1String("NA"))
            out << qMakePair(to, from);
    }
    return out;
}

} // namespace

TAddBusinessCustomer::TAddBusinessCustomer(TDataSet& regt, TDataSet& addCo, TTransmission& transmission)
    : m_regt(regt), m_addCo(addCo), m_transmission(transmission)
{
}

void TAddBusinessCustomer::prepare(int party)
{
    if (!m_addCo.active())
        m_addCo.open();
    // Every existing row is deleted, so the table holds only the new row the dialog will edit.
    while (!m_addCo.isEmpty()) {
        m_addCo.first();
        m_addCo.remove();
    }
    m_addCo.append();
    for (const auto& [to, from] : mapping(party)) {
        QString value = display(m_regt, from);
        // AddCo holds the county as its description, while RegT holds its code.
        if (to == QLatin1String("LegalCounty"))
            value = LookupCodes::description(QStringLiteral("COUNTYCODE"), value);
        set(m_addCo, to, value);
    }
}

bool TAddBusinessCustomer::send(QStringList* messages)
{
    // A row still being edited is posted first, so the transmission reads the values the dialog
    // set last.
    if (m_addCo.inEditMode())
        m_addCo.post();
    return m_transmission.AddCustomer(m_addCo, messages);
}

void TAddBusinessCustomer::applyAccepted(int party)
{
    const auto pairs = mapping(party);
    edit(m_regt);
    QString uidColumn, idColumn;
    for (const auto& [to, from] : pairs) {
        QString value = text(m_addCo, to);
        if (to == QLatin1String("LegalCounty"))
            value = LookupCodes::code(QStringLiteral("COUNTYCODE"), value);
        setDisplay(m_regt, from, value);
        // Notes which RegT columns received the host's customer number (RegCertFee) and the
        // company id, so they can be read back for the owner record below.
        if (to == QLatin1String("RegCertFee"))
            uidColumn = from;
        if (to == QLatin1String("CompanyID"))
            idColumn = from;
    }
    // Reads the RegT side of a pair after the copy. An AddCo column that the party maps to NA
    // gives empty text, so owner 2 is remembered without an address, suite, city or state.
    const auto column = [&](const char* addCoColumn) {
        for (const auto& [to, from] : pairs)
            if (to == QLatin1String(addCoColumn))
                return display(m_regt, from);
        return QString();
    };
    NameValueList customer;
    customer.setValue(QStringLiteral("CustID"), display(m_regt, uidColumn));
    customer.setValue(QStringLiteral("LastName"), column("CompanyName"));
    customer.setValue(QStringLiteral("Address"), column("LegalAddress1"));
    customer.setValue(QStringLiteral("Suite"), column("LegalAddress2"));
    customer.setValue(QStringLiteral("CityName"), column("LegalCity"));
    customer.setValue(QStringLiteral("State"), column("LegalState"));
    customer.setValue(QStringLiteral("ZipCode"), column("LegalZip"));
    customer.setValue(QStringLiteral("CustNumber"), display(m_regt, idColumn));
    set(m_regt, QStringLiteral("OwnChg1"), QString());
    // OwnChg1 is cleared in the same edit, so the copied values and the cleared column are posted
    // together before the customer is remembered.
    m_regt.post();
    TCustomerSearch::RememberCustomer(customer);
}

} // namespace raz
