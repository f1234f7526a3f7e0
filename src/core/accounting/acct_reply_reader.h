#pragma once

#include "host/name_value_list.h"

#include <QByteArray>
#include <QString>

namespace raz::acct {

// Reads a dealer system's XML reply into name=value pairs, each name made of
// the step's prefix and:
// - an element's name, with its text content (whitespace normalised; a later
//   element of the same name replaces the earlier value);
// - each attribute's name, for the start tags "StartWIP" and "PostWIP" and for
//   elements without content (R&R: every start tag);
// - each blank-separated word "name=value" of the content of an "Echo" element
//   (R&R: of every content).
// The reply is parsed whole. An empty reply counts as read.
class AcctReplyReader {
public:
    enum class Dialect { Adp, Rr };

    // False when the reply is not well-formed XML (the values read up to the
    // fault stay in values).
    static bool read(const QByteArray& reply, const QString& prefix, Dialect dialect, NameValueList& values);
    // The texts of every "<ErrMsg>" element, in order.
    static QStringList errorMessages(const QByteArray& reply);
};

} // namespace raz::acct
