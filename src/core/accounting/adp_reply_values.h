#pragma once

#include "host/name_value_list.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace raz::acct {

// The values of one deal's replies from the ADP DMS: every element's text
// under a prefix and the element's name (a later element replaces an earlier
// value); the dealer reply's "PRIVLIBFinanceInsurance" elements give
// "Dealer_HostItemID_" + the first two characters of HostItemID + "_Contents".
// Replies are parsed whole.
class AdpReplyValues {
public:
    // False when the reply is not readable XML.
    bool read(const QByteArray& reply, const QString& prefix);
    bool readDealer(const QByteArray& reply);
    void clear() { m_values.clear(); }
    QString value(const QString& name) const { return m_values.value(name); }
    void setValue(const QString& name, const QString& value) { m_values.setValue(name, value); }
    const NameValueList& values() const { return m_values; }

    struct Name {
        QString last, suffix, first, middle;
        QString type() const { return first.isEmpty() ? QStringLiteral("C") : QStringLiteral("I"); }
    };
    // "LAST SUFFIX, FIRST MIDDLE"; without a comma the whole text is the last name.
    static Name splitName(const QString& text);
    // Buyer and co-buyer names and Deal_Age (days before today -> short date).
    void deriveNames(const QDate& today, const QString& shortDateFormat);

    // A value converted by its type letter (A, N, D, d, S; others unchanged).
    // ok is false when an "A" or "N" value is not a number.
    static QString convert(QChar type, const QString& value, bool* ok);

private:
    NameValueList m_values;
};

} // namespace raz::acct
