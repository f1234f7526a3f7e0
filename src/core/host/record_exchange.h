#pragma once

#include "host/transmission_settings.h"

#include <QStringList>

namespace raz {

class TDataSet;
class TdmHost;

// One registration (layout 0) or inquiry (layout 2) record sent to the host
// and its answer turned into the record's status, the host's values and the
// caller's messages.
class TRecordExchange {
public:
    TRecordExchange(TdmHost& host, const TransmissionSettings& settings);

    // Sends the RegT dataset's current record; true when the host accepted it
    // (for a back-out: accepted the back-out).
    bool sendRegistration(TDataSet& regt, QStringList* messages);
    // Sends the inquiry dataset's current record; true when the host answered it.
    bool sendInquiry(TDataSet& inquiry, QStringList* messages);

    // The connection's result of the last send (1 reply, 2 message, else failure).
    int lastResult() const { return m_lastResult; }

    // The mailing-address items a registration sends in Section9.
    static QString mailingItems(const TDataSet& regt);

private:
    TdmHost& m_host;
    const TransmissionSettings& m_settings;
    int m_lastResult = 0;
};

} // namespace raz
