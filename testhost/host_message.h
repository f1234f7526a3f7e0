#pragma once

#include "host/name_value_list.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace raz::testhost {

// A transaction message as the host received it: its transaction code, the
// layout it was read by and its values by name.
struct HostRequest {
    QString transType;
    int layout = 0;
    NameValueList fields;

    QString value(const QString& name) const { return fields.value(name).trimmed(); }
    QString upper(const QString& name) const { return value(name).toUpper(); }
};

// Reads a request: the transaction code decides the layout ("MAIN" for the
// business-customer kind "AC" is read by layout 1). Throws RazError with a
// message for the user when the text is no message the host knows.
HostRequest readRequest(const QString& text);

// A reply by the request's layout. Header values are echoed, the rest is what
// the host sets. Messages are cut to the 80 characters a message line holds;
// in list replies characters the wire format reserves travel as "=XY" escapes.
class HostReply {
public:
    HostReply(const HostRequest& request, bool listReply);

    void set(const QString& name, const QString& value) { m_fields.setValue(name, value); }
    void setStatus(const QString& status) { set(QStringLiteral("TransStat"), status); }
    void addMessage(const QString& text);
    void addMessages(const QStringList& texts);
    int messageCount() const { return m_messages; }
    // "0" with the messages, or "1" with the messages when there are problems.
    NameValueList& fields() { return m_fields; }

    QString text() const;

private:
    const HostRequest& m_request;
    NameValueList m_fields;
    bool m_list;
    int m_messages = 0;
};

// Amounts as the list side of the codec writes them ("12.34").
QString moneyText(qint64 cents);
// Reads "12.34", "12" or "" (0); false for anything else.
bool parseMoney(const QString& text, qint64* cents);
// A date of a list value ("mm/dd/yyyy" or "yyyymmdd"); invalid when it is neither.
QDate parseListDate(const QString& text);
QString listDate(const QDate& date);

} // namespace raz::testhost
