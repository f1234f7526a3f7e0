#pragma once

#include <QByteArray>
#include <QString>

namespace raz {

// XSLT 1.0 through libxslt, held to a security policy: a style sheet may not
// write or create files, may not read any file or document beyond itself and
// its input, and may not reach the network. Documents are parsed without
// network access and without expanding entities.
class TXsltTransform {
public:
    // Applies the style sheet to the XML text and returns the output. Throws
    // RazError with libxslt's reasons when the sheet does not compile, a rule
    // of the policy is broken or the transformation fails.
    static QByteArray apply(const QByteArray& xml, const QString& stylesheetPath);
};

} // namespace raz
