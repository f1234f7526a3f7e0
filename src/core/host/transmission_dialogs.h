#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace raz {

// The questions of a sending run that need more than a button. The desktop
// answers them with the dialogs of the transaction lists; raz-cli from its
// flags; tests from a script.
class TransmissionDialogs {
public:
    struct InventoryConfirmation {
        QString control;
        QString plate;
        QString transactionId; // TradeTitle
        QString expires;       // PlateExpDate as shown
        QString plateKind;     // PlateTagCode
        QStringList messages;  // the host's messages
    };
    struct BackoutChoice {
        int disposition = 2; // 0 return to warehouse ("BACR"), 1 return to inventory ("BACK"), 2 cancelled
        QString reason;      // reason code letter A-G
        QString text;        // the back-out explanation
    };

    virtual ~TransmissionDialogs() = default;
    // Special-plate consent for the registration: true authorised, false not
    // authorised, nothing when the dialog was closed.
    virtual std::optional<bool> specialPlateConsent(const QString& control) = 0;
    // The plate the host reserved: the chosen disposition code ("A", "SM", "SD"),
    // empty on cancel.
    virtual QString inventoryConfirmation(const InventoryConfirmation& info) = 0;
    // The back-out of a completed registration; warehouseChoice says whether the
    // plate kind offers "Return to Warehouse".
    virtual BackoutChoice backoutChoice(const QString& control, bool warehouseChoice) = 0;
};

// Answers as an unattended run does: no consent (a stored answer stands), the
// plate accepted, no back-out.
class UnattendedTransmissionDialogs : public TransmissionDialogs {
public:
    std::optional<bool> specialPlateConsent(const QString&) override { return std::nullopt; }
    QString inventoryConfirmation(const InventoryConfirmation&) override { return QStringLiteral("A"); }
    BackoutChoice backoutChoice(const QString&, bool) override { return {}; }
};

// Prints the documents of a transaction the host accepted. Filled by the
// printing module; the default prints nothing.
class TransmissionPrinter {
public:
    virtual ~TransmissionPrinter() = default;
    // One document of a registration (32 pull ticket, 35 title application,
    // 26 address verification, 27 registration receipt, 25 speed title receipt,
    // 38 registration certificate).
    virtual void printDocument(const QString& control, int code) = 0;
    // The result form of an accepted inquiry (23); noted: the inquiry asked for a reason.
    virtual void printInquiry(const QString& reference, bool noted) = 0;
    // A sending run begins and ends: what the printer gathers in between
    // (where documents were saved, say) it may tell once at the end.
    virtual void runStarted() {}
    virtual void runFinished() {}
};

class TDataSet;

// Finds a party of a record at the host by its ID number and ZIP and copies the
// customer found into the record (the customer search of the transaction
// module). kind: 0 owner 1, 1 owner 2, 2 lessee, 5 inquiry customer, 9 customer.
class CustomerLookup {
public:
    virtual ~CustomerLookup() = default;
    // noChoice: several customers found means none is taken. True when one was applied.
    virtual bool lookUp(TDataSet& record, int kind, bool noChoice) = 0;
};

class NoTransmissionPrinter : public TransmissionPrinter {
public:
    void printDocument(const QString&, int) override {}
    void printInquiry(const QString&, bool) override {}
};

} // namespace raz
