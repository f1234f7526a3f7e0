#pragma once

#include "fee_schedule.h"
#include "inquiry_desk.h"
#include "registration_desk.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace raz::testhost {

class HostLedger;
class HostRegistry;
class HostStore;
class Router;
class TokenStore;

// Transaction messages within a host session: one request text in, result 1
// with the reply text or result 2 with a message for the user out. The
// registration and inquiry desks answer the messages from the host's store.
class ExchangeService {
public:
    struct Outcome {
        int result = 2;
        QString text;
        bool dropReply = false; // the drill "drop_reply": done, but no answer goes back
    };

    ExchangeService(HostStore& store, TokenStore& tokens, HostLedger& ledger, HostRegistry& registry);
    void addRoutes(Router& router);

    // Answers one message of a company's session (mode 0 transactions, 1 the
    // overnight recovery list).
    Outcome exchange(const HostContext& ctx, int mode, const QString& message);

    // The fee schedule named by the setting "fee_schedule", else the one the
    // test host ships; re-read when the file changes.
    const FeeSchedule& schedule();
    static QString shippedFeeSchedule();

private:
    HostStore& m_store;
    TokenStore& m_tokens;
    RegistrationDesk m_registrations;
    InquiryDesk m_inquiries;
    std::optional<FeeSchedule> m_schedule;
    QString m_schedulePath;
    QDateTime m_scheduleTime;
};

} // namespace raz::testhost
