#pragma once

#include "accounting/adp_reply_values.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace raz {
class HostLinkSocket;
}

namespace raz::acct {

// Fetches deals straight from an ADP DMS: for each deal number listed in
// AdpGetDeal, the deal is looked up group by group (AdpGroups), then the
// dealer data, buyer, co-buyer, lienholder and lessor; one scrambled ".adp"
// deal file per deal goes to ImportDir, written through the ADP mapping of
// the import folder. The tables live in the company folder.
class TAdpRecovery {
public:
    static inline const QString Unsent = QStringLiteral("Unsent");
    static inline const QString Recovering = QStringLiteral("Recovering registration deal");
    static inline const QString NoGroups = QStringLiteral("ADP groups must be setup prior to recovering deals");
    static inline const QString NotFound = QStringLiteral("Registration deal was not found in any ADP group");
    static inline const QString Problem = QStringLiteral("Problem during recovery processing");
    static inline const QString Recovered = QStringLiteral("Registration deal successfully recovered");
    // A deal reply of this many bytes or fewer never counts as found.
    static constexpr int MinDealReplyBytes = 326;

    TAdpRecovery();
    ~TAdpRecovery();

    // Offered by an import run on a file road (DMS code ADP, ADP Web Suite on):
    // when the company has the AdpWebSuite table, the window is shown over
    // open tables, and the listed deals are emptied afterwards.
    static void OfferAdpRecovery(const std::function<void(TAdpRecovery&)>& window);

    // Creates the connection row with its defaults when missing.
    void OpenTables();
    void CloseTables(); // empties AdpGetDeal

    QString setting(const QString& column) const;
    void setSettings(const QList<QPair<QString, QVariant>>& values);
    QStringList groups() const;
    void addGroup(const QString& name);
    void deleteGroup(const QString& name);

    // Adds a deal number (letters and digits, upper-cased); false when refused.
    bool addDeal(const QString& number);
    void deleteDeal(const QString& number);
    // Deal number and status of each listed deal, in order.
    QList<QPair<QString, QString>> deals() const;

    // Recovers every listed deal over one connection; false when the DMS
    // could not be reached (the rows keep their status).
    bool RecoverDeals();

    std::function<void(const QString&)> onStatus; // the status panel's text

private:
    QString recoverDeal(const QString& number);
    bool exchange(const QByteArray& request, QByteArray* reply);
    bool writeDealFile(const QString& number, const AdpReplyValues& values);
    void setStatus(const QString& number, const QString& status);
    void logError(const QString& text);
    QString table(const char* name) const;
    QString folder() const;

    HostLinkSocket* m_socket = nullptr;
    int m_timeout = 30;
};

} // namespace raz::acct
