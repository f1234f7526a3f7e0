#pragma once

#include "host/send_report.h"
#include "host/transmission_dialogs.h"
#include "host/transmission_settings.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace raz {

class TDataSet;
class TdmHost;

// Sending transactions to the host and turning each answer into the record's
// status, the host's values, printed documents and messages: registrations,
// inquiries, back-outs, fee quotes, certificate reprints, document notices,
// dealer inventory actions, the trim-level search, new business customers and
// the recovery list.
//
// A run opens the host connection unless it is open already and closes what it
// opened on every path. A run of more than one transaction is a batch: it
// reports progress and asks nothing.
class TTransmission {
public:
    TTransmission(TdmHost& host, TransmissionSettings settings, TransmissionDialogs& dialogs,
                  TransmissionPrinter& printer);

    // The working tables (positioned by control number / reference).
    void setRegistrations(TDataSet* regt) { m_regt = regt; }
    void setInquiries(TDataSet* inquiries) { m_inquiries = inquiries; }
    // The customer search of the transaction module, used before sending.
    void setCustomerLookup(CustomerLookup* lookup) { m_customers = lookup; }
    // Carries an accepted inquiry into its registration (TransferInquiryResult).
    void setTransferHook(std::function<bool(const QString& reference)> hook) { m_transfer = std::move(hook); }
    // Switches the transaction tables' validation engines off (false) and on again (true).
    void setEngineSwitch(std::function<void(bool on)> sw) { m_engines = std::move(sw); }

    // Sends the registrations and reports, for each control number in the
    // order given, what became of it (accepted, refused, failed, ...), its
    // status afterwards and its messages. A control number on the recovery
    // list is not sent; one whose answer is lost after sending goes onto it.
    TSendReport SendRegistrations(const QStringList& controls);
    // The same for inquiries (by reference).
    TSendReport SendInquiries(const QStringList& references);
    // The runs above for callers that keep lists: the list keeps the accepted
    // control numbers (references), the messages are added to messages. True
    // when at least one was accepted (inquiries: when the run produced no message).
    bool SendRegistrations(QStringList& controls, QStringList& messages);
    bool SendInquiries(QStringList& references, QStringList& messages);
    // Backs out a completed registration; true when the host accepted.
    bool BackOut(const QString& control, QStringList* messages = nullptr);
    // Asks the host for the fees of a registration and stores them when the host
    // accepts; true when the host answered (a refusal is an answer too).
    // *accepted (when given) tells whether the fees were stored.
    bool FeeInquiry(const QString& control, QStringList* messages = nullptr, bool* accepted = nullptr);
    // A dealer plate inventory action ("A", "SM", "SD", "SA", "SR"); true when accepted.
    bool InventoryAction(const QString& control, const QString& action, const QString& serial,
                         const QString& plateType, QStringList* messages = nullptr);
    // Resends the current registration as "PNDR" (its certificate did not print).
    bool NotPrinted(QStringList* messages = nullptr);
    // Tells the host about a registration's documents (1 saved, 3 uploaded), by
    // the one row of the scratch table regtComm: "Pass", "Failed" with the host's
    // messages, or "RUZ service is down".
    QString DocumentSubmission(const QString& control, int documents, TDataSet& regtComm);
    // The control numbers the host holds for the company (kind "R", "I", "G" or
    // "P"), added to list; the caller has opened the connection. True unless the
    // host refused or could not be reached.
    bool RecoveryList(const QString& kind, QStringList& list, bool showMessages, const QDate& from, const QDate& to);
    // Adds the business customer of the one AddCo row; true when accepted (the
    // row then holds the host's customer number in RegCertFee).
    bool AddCustomer(TDataSet& addCo, QStringList* messages);
    // The trim levels of the current registration's VIN into TrimLevels.
    bool TrimLevelSearch(QStringList* messages);

    static inline const QString ConnectionFailed = QStringLiteral("Errors establishing connection to MOX Host.");

private:
    class Connection;
    TSendResult::Outcome sendRegistration(const QString& control, bool batch, QStringList& messages);
    TSendResult::Outcome sendInquiry(const QString& reference, bool batch, QStringList& messages);
    void putOnRecoveryList(const QString& control, QStringList& messages);
    bool consent(const QString& control, bool batch);
    void lookUpCustomers(bool batch);
    bool inventoryLoop(const QString& control, bool batch, QStringList& messages);
    void printDocuments(bool batch);
    bool locate(TDataSet& ds, const QString& key, const QString& value);
    static bool zipInState(const QString& zip, const QString& state);

    TdmHost& m_host;
    TransmissionSettings m_settings;
    TransmissionDialogs& m_dialogs;
    TransmissionPrinter& m_printer;
    TDataSet* m_regt = nullptr;
    TDataSet* m_inquiries = nullptr;
    CustomerLookup* m_customers = nullptr;
    std::function<bool(const QString&)> m_transfer;
    std::function<void(bool)> m_engines;
};

} // namespace raz
