/*
 * Holds two fixed lists of column names and answers, ignoring case and surrounding spaces, whether
 * a column name, or any name in a comma-separated list of names, is on either list. The lookup set
 * of lowercased names is built once, on the first call of isEncrypted, from both lists.
 */
#include "data/encrypted_columns.h"

#include <QSet>

namespace raz::encryptedcolumns {

const QStringList& registration()
{
    static const QStringList names = {QStringLiteral("Own1Character"), QStringLiteral("Own2Character"),
                                      QStringLiteral("Lease1Character"), QStringLiteral("Lease2Character"),
                                      QStringLiteral("Own1ID"),          QStringLiteral("Own2ID"),
                                      QStringLiteral("OwnA1Suffix"),     QStringLiteral("OwnA2Suffix")};
    return names;
}

const QStringList& inquiry()
{
    static const QStringList names = {QStringLiteral("OwnDL1"), QStringLiteral("Lien4Status")};
    return names;
}

bool isEncrypted(const QString& column)
{
    // The lambda runs only once, so later calls only do a set lookup on the lowercased name.
    static const QSet<QString> lower = [] {
        QSet<QString> s;
        for (const QStringList* list : {&registration(), &inquiry()})
            for (const QString& n : *list)
                s.insert(n.toLower());
        return s;
    }();
    // For "Own1ID, Other" the part "Own1ID" matches after trimming, so the whole entry counts. An
    // empty part between two commas matches nothing.
    if (column.contains(QLatin1Char(','))) {
        for (const QString& part : column.split(QLatin1Char(',')))
            if (lower.contains(part.trimmed().toLower()))
                return true;
        return false;
    }
    return lower.contains(column.trimmed().toLower());
}

} // namespace raz::encryptedcolumns
