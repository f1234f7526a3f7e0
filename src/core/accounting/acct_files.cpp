/*
 * Reads and writes whole exchange files, and seals or opens stored passwords through the current
 * data dictionary's field encryption; a RazError is thrown when no dictionary is current.
 */
#include "accounting/acct_files.h"

#include "app/raz_error.h"
#include "data/cdv_enc_base.h"
#include "data/dm_data_dictionary.h"

#include <QFile>

namespace raz::acct {

namespace {

TCDVEncBase& encryption()
{
    TdmDataDictionary* dictionary = TdmDataDictionary::current();
    if (!dictionary)
        throw RazError(QStringLiteral("The field encryption is not ready."));
    return dictionary->cebDMD();
}

} // namespace

QByteArray readExchangeFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeExchangeFile(const QString& path, const QByteArray& data)
{
    // Exchange files are rewritten for every request: no sync to disk.
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

QString sealSecret(const QString& text)
{
    // Empty text passes through without touching the encryption, so a blank password works even
    // when no dictionary is current.
    return text.isEmpty() ? text : encryption().encryptText(text);
}

QString openSecret(const QString& stored)
{
    return stored.isEmpty() ? stored : encryption().decryptText(stored);
}

} // namespace raz::acct
