#pragma once

#include "fee_schedule.h"
#include "host_message.h"

#include <QDate>
#include <QString>
#include <functional>

namespace raz::testhost {

class HostLedger;
class HostRegistry;

// Who sent a message, and the day the host processes it.
struct HostContext {
    QString cmf;
    QString user;
    QDate today;
    bool offline = false; // the host's database is "not available"
    int recoveryPage = 255; // control numbers per recovery-list page
    bool pagingStuck = false; // searches and recovery lists answer their first page (drill)
};

// The registration desk of the host: registrations and titles ("REGT", "PRLM",
// "MAIN", "RENC"), back-outs ("BACR", "BACK"), certificate reprints ("PNDR"),
// document notices ("DOCU"), fee quotes ("FINQ"), recovery ("RLST", "RCVR")
// and the dealer's plate inventory ("INVA").
class RegistrationDesk {
public:
    using Schedule = std::function<const FeeSchedule&()>;

    RegistrationDesk(HostLedger& ledger, HostRegistry& registry, Schedule schedule);

    // The reply text to a request by its own layout.
    QString process(const HostContext& ctx, const HostRequest& request);

    // Rows of a recovery-list page.
    static constexpr int RecoveryPage = 255;

private:
    QString registration(const HostContext& ctx, const HostRequest& request);
    QString backOut(const HostContext& ctx, const HostRequest& request);
    QString notPrinted(const HostContext& ctx, const HostRequest& request);
    QString documents(const HostContext& ctx, const HostRequest& request);
    QString feeInquiry(const HostContext& ctx, const HostRequest& request);
    QString recover(const HostContext& ctx, const HostRequest& request);
    QString recoveryList(const HostContext& ctx, const HostRequest& request);
    QString inventoryAction(const HostContext& ctx, const HostRequest& request);

    QStringList check(const HostContext& ctx, const HostRequest& request, bool* needsTrim);
    FeeQuote quote(const HostContext& ctx, const HostRequest& request) const;
    void registerVehicle(const HostContext& ctx, const HostRequest& request, const QString& plate,
                         const QString& titleNumber);

    HostLedger& m_ledger;
    HostRegistry& m_registry;
    Schedule m_schedule;
};

} // namespace raz::testhost
