/*
 * Replaces folder tokens in a text with the application's folders, and applies the same
 * replacement to the statement of every query a module owns. The company folder comes from the
 * application's company path when one is set; otherwise it is built under the data folder from the
 * active company id. Queries whose text does not change are left alone, so their open state and
 * data stay untouched.
 */
#include "maintenance/path_tokens.h"

#include "app/zazavizavidivav.h"
#include "data/query.h"

#include <QObject>

namespace raz {

namespace {

// A set company path wins; otherwise the id is raised to at least 1, so an active id of 0 gives
// DataPath + "Company 1/".
QString companyFolder()
{
    const ZAZAVizavidivav& a = app();
    if (!a.companyPath().isEmpty())
        return a.companyPath();
    const int id = qMax(1, a.ActiveCompanyId());
    return a.DataPath() + QStringLiteral("Company %1/").arg(id);
}

} // namespace

QString ReplacePathTokens(const QString& text)
{
    // Every token is enclosed in colons, so a text without a colon cannot hold one and is returned
    // as it is.
    if (!text.contains(QLatin1Char(':')))
        return text;
    const ZAZAVizavidivav& a = app();
    QString out = text;
    // The tables folder serves as the common tables folder.
    out.replace(QStringLiteral(":COMMONTBLS:"), a.TblsPath(), Qt::CaseInsensitive);
    out.replace(QStringLiteral(":TBLS:"), a.TblsPath(), Qt::CaseInsensitive);
    out.replace(QStringLiteral(":DATA:"), a.DataPath(), Qt::CaseInsensitive);
    // The company folder is looked up only when the token is actually present.
    if (out.contains(QStringLiteral(":COMPANY:"), Qt::CaseInsensitive))
        out.replace(QStringLiteral(":COMPANY:"), companyFolder(), Qt::CaseInsensitive);
    return out;
}

void ReplacePathTokensInQueries(QObject* module)
{
    if (!module)
        return;
    const QList<TQuery*> queries = module->findChildren<TQuery*>();
    for (TQuery* q : queries) {
        const QString replaced = ReplacePathTokens(q->sql());
        // A changed statement is set on a closed query, and the query is reopened only if it was
        // open before.
        if (replaced != q->sql()) {
            const bool wasOpen = q->active();
            q->close();
            q->setSql(replaced);
            if (wasOpen)
                q->open();
        }
    }
}

} // namespace raz
