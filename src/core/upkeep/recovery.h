#pragma once

#include "host/transmission_settings.h"

#include <QString>
#include <functional>

namespace raz {

class TRecoveryList;
class TDataSet;
class TdmHost;

// Fetches transactions back from the host by control number ("RCVR"): the
// host's registration answer is written into the company's RegT record (made
// when missing), an inquiry answer into the inquiry record of that reference.
// The caller has opened the host connection.
//
// A new RegT row is made only once the host has accepted, and the answer never
// overwrites the record's Id, Control, CompanyId or Reference.
class TRecovery {
public:
    enum Result { Error = 0, Done = 1, Refused = 4, Skipped = 5, InquiryForExisting = 6 };

    struct Hooks {
        // Switches the transaction tables' validation engines off (false) and on again (true).
        std::function<void(bool on)> engines;
        // Open windows refresh; the registration list goes to the control number.
        std::function<void(const QString& control)> refresh;
        // Record numbers of new rows; by default the largest of the working and archive tables + 1.
        std::function<int()> nextRegtId;
        std::function<int()> nextInqId;
    };

    TRecovery(TdmHost& host, TransmissionSettings settings, TDataSet& regt, TDataSet* inquiries, Hooks hooks = {});

    // Steps 1 to 9 of a recovery; *message gets the host's refusal or the error.
    int RecoverTransaction(const QString& control, bool ask, QString* message = nullptr);
    // Reloads the list from its file and recovers every entry in order, setting its status.
    void RecoverAll(TRecoveryList& list, bool ask);

    // Opens the host connection of a recovery (the company's CMF code, the
    // signed-on user); false, after saying CommunicationFailed, when it cannot.
    static bool OpenHost(TdmHost& host);
    static inline const QString CommunicationFailed = QStringLiteral("Communication failed.  Please, try again later.");

    static QString replaceQuestion(const QString& control)
    {
        return QStringLiteral("Control %1 already exists.  Do you want to replace this record?").arg(control);
    }

private:
    int recover(const QString& control, bool ask, bool existed, QString* message);
    bool locate(TDataSet& ds, const QString& column, const QString& value);

    TdmHost& m_host;
    TransmissionSettings m_settings;
    TDataSet& m_regt;
    TDataSet* m_inquiries;
    Hooks m_hooks;
};

} // namespace raz
