#pragma once

#include <QByteArray>
#include <QString>

namespace raz::acct {

// An ADP "eoapi" request: every line ends with CR LF and the request ends with
// ETX (0x03). Values are XML-escaped.
class AdpRequest {
public:
    // The namespace identifier of the request element, agreed with the DMS side.
    static constexpr const char* Namespace = "urn:mox:adp:eoapi";

    struct Connection {
        QString product, server, password;
    };
    static QByteArray setQuery(const Connection& c, const QString& object, const QString& group, const QString& selection);
    static QByteArray itemQuery(const Connection& c, const QString& object, const QString& group, const QString& itemId);
    // WITH ID = "NUMBER" ||1
    static QString dealSelection(const QString& dealNumber);
    // A deal number typed by the clerk: letters and digits only, at most 15.
    static bool isDealNumber(const QString& text);
};

} // namespace raz::acct
