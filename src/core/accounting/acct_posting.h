#pragma once

#include "accounting/acct_definitions.h"
#include "accounting/acct_post_status.h"
#include "host/name_value_list.h"

#include <QDate>
#include <QString>
#include <functional>

namespace raz {
class THostLink;
class TGateway;
}

namespace raz::acct {

class TAcctTables;

// The jobs of the accounting dialog: sending the template tables to the
// host, fetching them back, and posting one business day to the dealer's
// accounting system (ADP over a TCP socket, R&R through the JEX service).
// Every message goes through the Prompt (none when silent) and to the
// "Others" log.
class TAcctPosting {
public:
    TAcctPosting(TAcctTables& tables, THostLink& link, TGateway* gateway, QString workFolder);

    void setSilent(bool silent) { m_silent = silent; }
    // Caption and message lines as the dialog shows them.
    std::function<void(const QString& caption, const QString& message)> onShow;

    // False when a table could not be sent.
    bool SendTemplates(bool changedOnly);
    bool FetchTemplates(const QString& companyName);
    // day "mm/dd/yyyy". Gives the status row written (also when none was
    // written, the day's row as it stands).
    TAcctPostStatus::Row PostDay(const QString& day);

    static QString maskSecrets(QString text);

    // Overnight processing: the business day is the last overnight date when
    // one is stored, else the day before the daily-processing date.
    static QDate overnightDay(const QDate& lastOvernight, const QDate& processingDate);
    // Posts that day silently when the interface is enabled and posts
    // overnight; false when nothing was posted.
    bool PostOvernight(const QDate& lastOvernight, const QDate& processingDate, TAcctPostStatus::Row* row = nullptr);

private:
    struct Outcome {
        NameValueList values;
        QString transId, errorText, reference, sourceCo;
        int failureKind = 0; // 1 processing error, 2/3 application error
        bool connectFailed = false, rejected = false, invalidGroup = false, headerRefused = false;
    };

    void show(const QString& caption, const QString& message);
    void message(const QString& text);
    void log(const QString& text);
    QString path(const QString& name) const { return m_folder + name; }
    QString failureKindText(int kind) const;

    bool userCheck(Outcome& o);
    void adpExchange(Outcome& o, bool validating, const QString& action);
    void rrExchange(Outcome& o);
    bool sendAndRead(const QString& request, const QString& reply, const QString& failure);
    bool readReply(const QString& file, const QString& prefix, NameValueList& values, bool rr);
    TAcctPostStatus::Row statusRow(const QString& day, const Outcome& o, bool validating) const;

    TAcctTables& m_tables;
    THostLink& m_link;
    TGateway* m_gateway;
    QString m_folder;
    bool m_silent = false;
};

} // namespace raz::acct
