/*
 * Holds the fixed list of plate disposition codes and their texts, and looks up a code's text.
 */
#include "transactions/plate_disposition.h"

namespace raz {

const QList<PlateDisposition>& PlateDisposition::all()
{
    // The function-local static is built once, on the first call, and shared by every caller after
    // that.
    static const QList<PlateDisposition> list = {
        {QStringLiteral("A"), QStringLiteral("Accepted")},
        {QStringLiteral("SM"), QStringLiteral("Mark as Missing")},
        {QStringLiteral("SD"), QStringLiteral("Mark as Damaged")},
        {QStringLiteral("SA"), QStringLiteral("Return to Inventory")},
        {QStringLiteral("SR"), QStringLiteral("Return to State")},
    };
    return list;
}

QString PlateDisposition::textOf(const QString& code)
{
    // A linear search with an exact, case-sensitive match, so "a" is not "A".
    for (const PlateDisposition& d : all())
        if (d.code == code)
            return d.text;
    return {};
}

} // namespace raz
