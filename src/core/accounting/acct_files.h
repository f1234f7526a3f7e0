#pragma once

#include <QByteArray>
#include <QString>

namespace raz::acct {

// The exchange files of the accounting interface and the deal recovery.
// The whole file; empty when it cannot be read.
QByteArray readExchangeFile(const QString& path);
// Written whole; false when it cannot be.
bool writeExchangeFile(const QString& path, const QByteArray& data);

// The DMS passwords as stored (the field encryption of personal identifiers).
// Throws RazError when the encryption is not set up.
QString sealSecret(const QString& text);
QString openSecret(const QString& stored);

} // namespace raz::acct
