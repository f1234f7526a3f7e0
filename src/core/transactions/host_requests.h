#pragma once

#include <QString>
#include <functional>

namespace raz {

// The host exchanges that the transaction windows start without knowing the
// host module: submitting a record's documents and sending an inquiry at
// once. The host module installs the real ones at start-up. It also tells
// whether an exchange is running, so a window refuses to start another
// ("Communication session in progress").
class THostRequests {
public:
    // Sends the document-submission message for a control number (kind 1:
    // documents saved, 3: uploaded) and gives the result text: "Pass",
    // "Failed" and the host's messages, "RUZ service is down" or "Failed".
    using DocumentSubmission = std::function<QString(const QString& control, int kind)>;
    // Sends the working inquiry with this reference.
    using InquirySend = std::function<void(const QString& reference)>;

    static void setDocumentSubmission(DocumentSubmission submission);
    static void setInquirySend(InquirySend send);
    // "Failed" when no host module is installed.
    static QString submitDocuments(const QString& control, int kind);
    // Nothing when no host module is installed.
    static void sendInquiry(const QString& reference);

    // Marks a host exchange as running for its lifetime (the send loop holds one).
    class Session {
    public:
        Session();
        ~Session();
        Session(const Session&) = delete;
        Session& operator=(const Session&) = delete;
    };
    static bool exchangeRunning();
};

} // namespace raz
