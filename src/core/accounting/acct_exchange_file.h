#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace raz::acct {

// The template exchange files ("AI_" + code + "_Send.txt" and "_Recover.txt"):
// one text without line breaks; each row is its columns in table order
// separated by "@" and ends with "^". A numbered row (the detail lines) has
// one more "@" and its 1-based row number before the "^".
class AcctExchangeFile {
public:
    static QString write(const QList<QStringList>& rows, bool numbered);
    // The rows of the file's first line, each as its "@"-separated values.
    // Empty records (a trailing "^") are skipped.
    static QList<QStringList> read(const QString& text);
    // The file names in the host-link folder.
    static QString sendName(const QString& code) { return QStringLiteral("AI_") + code + QStringLiteral("_Send.txt"); }
    static QString recoverName(const QString& code) { return QStringLiteral("AI_") + code + QStringLiteral("_Recover.txt"); }
};

} // namespace raz::acct
