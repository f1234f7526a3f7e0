#pragma once

#include "host/name_value_list.h"
#include "host/transmission_dialogs.h"
#include "host/transmission_settings.h"

#include <QStringList>

namespace raz {

class TdmHost;

// The "Name Search" window: picks one of several customers found.
class CustomerChooser {
public:
    enum class Search { Customers, Addresses, Liens };
    struct Row {
        qint64 id = 0; // Owner2 ID
        QString uid, name, license, address, suite, city, state, zip;
    };
    // What the search was asked (shown beside the rows): ID number, ZIP, party type.
    struct Criteria {
        QString id, zip, type;
    };
    virtual ~CustomerChooser() = default;
    // The Owner2 ID of the row chosen; -1 when nothing was chosen.
    virtual qint64 choose(Search search, const Criteria& criteria, const QList<Row>& rows,
                          const QStringList& messages) = 0;
};

// The customer search at the host and what it leaves behind: the rows found in
// Owner2, the chosen customer (kept until the next search), and the customers
// remembered in the owner table.
//
// Kinds: 0 owner 1, 1 owner 2, 2 lessor, 5 inquiry customer, 6 legal address,
// 7 mailing address, 8 one-time mailing address, 9 customer, 10 and 11
// lienholders 1 and 2. The record is the registration (the inquiry for kind 5).
class TCustomerSearch : public CustomerLookup {
public:
    // What a lien search takes from the window rather than the record.
    struct LienInput {
        QString fein;
        QString lenderType; // "B" both, "E" ELT only, "N" non-ELT only
    };
    enum class Outcome { None, One, Several };

    TCustomerSearch(TdmHost& host, TransmissionSettings settings, CustomerChooser* chooser = nullptr);

    // True when a customer was chosen (see result()).
    bool CustomerSearch(TDataSet& record, int kind, bool noChoice, bool showMessages, const LienInput& lien = {});
    // Copies the chosen customer into the record and posts it.
    void ApplyCustomerResult(TDataSet& record, int kind);
    // Searches with the no-choice flag and applies what was found.
    bool lookUp(TDataSet& record, int kind, bool noChoice) override;

    // The chosen customer: LastName, CustID, CustNumber, Address, Suite, CityName, State, ZipCode.
    const NameValueList& result() const { return m_result; }
    Outcome outcome() const { return m_outcome; }
    const QStringList& messages() const { return m_messages; }
    // Requests sent by the last search.
    int requests() const { return m_requests; }

    // Finds the customer in the owner table (by UID, else by name and address)
    // or adds it, and stores its values.
    static void RememberCustomer(const NameValueList& customer);

private:
    struct Input;
    Input inputOf(const TDataSet& record, int kind, const LienInput& lien) const;

    TdmHost& m_host;
    TransmissionSettings m_settings;
    CustomerChooser* m_chooser;
    NameValueList m_result;
    Outcome m_outcome = Outcome::None;
    QStringList m_messages;
    int m_requests = 0;
};

} // namespace raz
