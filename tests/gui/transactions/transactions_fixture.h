/*
 * Helpers for transaction GUI tests. They append registrations and inquiries through the process
 * fixture's tables, count rows in a company table and change one column of the current company.
 * OfflineAddCompany wires a host link, host, transmission and add-company flow for a dialog that
 * needs that chain.
 */
#pragma once

#include "../../core/transactions/process_fixture.h"

#include "data/table.h"
#include "host/dm_host.h"
#include "host/host_link.h"
#include "host/record_fields.h"
#include "host/transmission.h"
#include "host/transmission_dialogs.h"
#include "next_dialog.h"
#include "transactions/add_business_customer.h"

#include <QTest>

namespace raz::test {

// The add-company flow of the current registration, prepared for the first
// party, over a transmission whose host is never reached.
struct OfflineAddCompany {
    // Members are built in declaration order, not in initializer order. The transmission takes
    // answers and printer, which are declared before it, and the flow takes addCo and
    // transmission, so reordering the declarations would pass members that are not yet built.
    OfflineAddCompany(TDataSet& regt, const QString& hostLog)
        : link(HostLinkSettings{}, hostLog), host(link, QStringLiteral("ACME0001"), QStringLiteral("RAZIN01000")),
          transmission(host, TransmissionSettings::fromApplication(), answers, printer),
          addCo(QStringLiteral("dbCompany"), QStringLiteral("AddCo")), flow(regt, addCo, transmission)
    {
        flow.prepare(0);
    }

    THostLink link;
    TdmHost host;
    UnattendedTransmissionDialogs answers;
    NoTransmissionPrinter printer;
    TTransmission transmission;
    TTable addCo;
    TAddBusinessCustomer flow;
};

// The transaction tables of a dealer company with a transaction module, for
// the transaction windows and dialogs.
class TransactionsGuiTest : public ProcessFixture {
protected:
    // Appends a registration with a status and owner; values as given.
    void addRegt(const QString& control, const QString& status, const QString& owner = QString(),
                 const QList<QPair<QString, QVariant>>& values = {})
    {
        TCDVTable& t = regt();
        t.append();
        // Id comes from the fixture's next registration id, so each appended row gets a new one.
        recordfields::set(t, QStringLiteral("Id"), p().NextRegtId());
        recordfields::set(t, QStringLiteral("Control"), control);
        recordfields::set(t, QStringLiteral("TransactionStatus"), status);
        recordfields::set(t, QStringLiteral("Own1LastName"), owner);
        // Extra values are set after the fixed fields, so a value for "Control", "Own1LastName" or
        // another fixed field here overrides the argument.
        for (const auto& [field, value] : values)
            recordfields::set(t, field, value);
        t.post();
    }
    void addInquiry(const QString& reference, const QString& status, const QString& transferOption = QString())
    {
        TCDVTable& t = p().tblInquiry();
        t.append();
        recordfields::set(t, QStringLiteral("Id"), p().NextInqId());
        recordfields::set(t, QStringLiteral("Reference"), reference);
        recordfields::set(t, QStringLiteral("TransStat"), status);
        recordfields::set(t, QStringLiteral("TransferOption"), transferOption);
        t.post();
    }
    int count(const char* table)
    {
        auto& db = TDatabase::instance();
        // The table name goes inside double quotes, so it must match the table's exact spelling in
        // the company schema.
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1.\"%2\"").arg(db.schema(QStringLiteral("dbCompany")), QLatin1String(table)))
            .toInt();
    }
    void setCompanyValue(const char* column, const QVariant& value)
    {
        auto& db = TDatabase::instance();
        // The column is updated only for the current company's Id, and the company is reloaded
        // afterwards so the in-memory object shows the new value.
        db.exec(QStringLiteral("UPDATE %1.\"Company\" SET \"%2\" = ? WHERE Id = ?").arg(db.schema(QStringLiteral("dbData")), QLatin1String(column)),
                {value, company().Id()});
        company().Load(company().Id());
    }
};

} // namespace raz::test
