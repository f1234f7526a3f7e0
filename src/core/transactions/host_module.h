#pragma once

#include "host/transmission.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace raz {

class CustomerChooser;
class THostLink;
class TdmHost;
class TdmProcess;
class TransmissionDialogs;
class TransmissionPrinter;

// The host side of the transaction module: one host connection for the
// program, and the sending runs over the transaction module's working tables.
// Every run holds a THostRequests::Session, so the entry windows refuse to
// start another exchange while one is going on. While it exists it is the
// host behind THostRequests: the documents of a registration and the preload
// inquiry of a new registration go through it.
//
// A run takes the message header values (company, user, version) as they
// stand when it starts, so a change of company or user needs nothing here.
class THostModule {
public:
    // dialogs and printer may be null: questions are then answered as an
    // unattended run answers them, and nothing is printed.
    THostModule(THostLink& link, TdmProcess& process, TransmissionDialogs* dialogs = nullptr,
                TransmissionPrinter* printer = nullptr);
    ~THostModule();
    THostModule(const THostModule&) = delete;
    THostModule& operator=(const THostModule&) = delete;

    // The module created last and still alive; nullptr when none.
    static THostModule* current();

    // The windows that answer a run's questions and print its documents.
    void setDialogs(TransmissionDialogs* dialogs);
    void setPrinter(TransmissionPrinter* printer);
    // Chooses among several customers the host finds before sending.
    void setCustomerChooser(CustomerChooser* chooser) { m_chooser = chooser; }

    TdmHost& host() { return *m_host; }

    // Runs body with a sending module over the working tables, inside a
    // session; the tables' engines are off meanwhile.
    void run(const std::function<void(TTransmission&)>& body);

    // The runs the windows start (see TTransmission): what became of each
    // control number (reference), its status and messages.
    TSendReport SendRegistrations(const QStringList& controls);
    TSendReport SendInquiries(const QStringList& references);
    // The same for callers that keep lists (TTransmission's list forms).
    bool SendRegistrations(QStringList& controls, QStringList& messages);
    bool SendInquiries(QStringList& references, QStringList& messages);
    // The document notice of a registration (1 saved, 3 uploaded): "Pass",
    // "Failed" with the host's messages, "RUZ service is down" or "Failed".
    // The caller shows the answer and marks the record; nothing is shown here
    // but what went wrong on the way (the connection).
    QString DocumentSubmission(const QString& control, int kind);
    // Sends the working inquiry of that reference at once; its messages are
    // shown, an accepted answer is carried into its registration.
    void SendInquiry(const QString& reference);

private:
    std::unique_ptr<TdmHost> m_host;
    TdmProcess& m_process;
    TransmissionDialogs* m_dialogs;
    TransmissionPrinter* m_printer;
    CustomerChooser* m_chooser = nullptr;
    std::unique_ptr<TransmissionDialogs> m_unattended;
    std::unique_ptr<TransmissionPrinter> m_noPrinter;
};

} // namespace raz
