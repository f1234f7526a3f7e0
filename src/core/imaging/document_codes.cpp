/*
 * Reads the DOCTYPE lookup codes and maps the title-application code to and from the transaction's
 * Certificate.
 */
#include "imaging/document_codes.h"

#include "data/database.h"

#include <QSqlQuery>

namespace raz {

QList<DocumentCodes::Code> DocumentCodes::all()
{
    auto& db = TDatabase::instance();
    const QString table = db.schema(QString::fromLatin1(TDatabase::dbTbls)) + QStringLiteral(".\"lookup\"");
    QSqlQuery q = db.exec(QStringLiteral("SELECT Code, Description FROM %1 WHERE TableName = ? ORDER BY SortOrder, Code").arg(table),
                          {Group});
    QList<Code> codes;
    while (q.next())
        codes.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    return codes;
}

QString DocumentCodes::stored(const QString& chosen, const QString& certificate)
{
    const QString c = certificate.trimmed();
    // A certificate " AB123456789 " stores "AB12345678"; without a certificate "TLAPP" is stored
    // as is.
    if (chosen == TitleApplication && !c.isEmpty())
        return c.left(MaxCode);
    return chosen;
}

QString DocumentCodes::shown(const QString& stored, const QString& certificate)
{
    const QString c = certificate.trimmed();
    // The reverse of stored: the same trimmed ten-character prefix shows as "TLAPP".
    if (!stored.isEmpty() && !c.isEmpty() && stored == c.left(MaxCode))
        return TitleApplication;
    return stored;
}

} // namespace raz
