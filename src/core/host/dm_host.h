#pragma once

#include "host/name_value_list.h"
#include "host/parse.h"

#include <QString>

namespace raz {

class TDataSet;
class THostLink;
class ParseRecord;

// The host connection: open, request/reply exchanges of records and name=value
// lists by the message layouts, close. One connection serves a whole sending run.
class TdmHost {
public:
    // Results of an exchange: the host link's (Lost: the host has the message
    // but its answer never came back, so it may have acted on it), and
    // NotBuilt: the record's message could not be built, nothing was sent.
    enum Result { Failed = 0, Reply = 1, Message = 2, Lost = 4, NotBuilt = 5 };
    // Modes of Open.
    enum Mode { TransactionMode = 0, RecoveryListMode = 1 };
    static inline const QString Terminal = QStringLiteral("T01");

    // Initialises the terminal with the company's CMF code and the product identification.
    TdmHost(THostLink& link, const QString& cmf, const QString& product);
    ~TdmHost();
    TdmHost(const TdmHost&) = delete;
    TdmHost& operator=(const TdmHost&) = delete;

    // Opens a host session for the user; 0 when open, else the link's code.
    int Open(const QString& cmf, int mode, const QString& user);
    void Close();
    bool isOpen() const { return m_open; }
    const QString& cmf() const { return m_cmf; }

    // Sends the record's current row by the layout and parses a reply (result 1)
    // into target: the record itself (edited) or the current row of another table
    // (a row appended there); then posts it. Result 2 and failures leave both
    // untouched and give the text in *message (the host's message, or why the
    // exchange failed; may be empty). A message that cannot be built (a value
    // the layout cannot carry) is not sent: NotBuilt, with the problems.
    int recordExchange(TDataSet& record, int layout, TDataSet* target = nullptr, QString* message = nullptr);
    // The same over any record (no posting: the caller owns the record's storage).
    int recordExchange(const ParseRecord& request, ParseRecord& target, int layout, QString* message = nullptr);
    // Sends the list by the layout; a reply (result 1) has every "-" removed and
    // is parsed back into the same list.
    int listExchange(NameValueList& list, int layout, QString* message = nullptr);

    THostLink& link() { return m_link; }
    TParse& codec() { return m_codec; }
    // The last reply text (result 1) or message (result 2), as received.
    const QString& lastReply() const { return m_lastReply; }

private:
    // The request text of a record; false with the problems in *text when it cannot be built.
    bool build(const ParseRecord& record, int layout, QString* text);
    int exchange(const QString& request, QString* reply);

    THostLink& m_link;
    QString m_product;
    TParse m_codec;
    bool m_open = false;
    QString m_cmf;
    QString m_lastReply;
};

} // namespace raz
