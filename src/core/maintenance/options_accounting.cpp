/*
 * Sets Enabled to false in every row of the two accounting interface tables of the company
 * database, each table in its own transaction.
 */
#include "maintenance/options_accounting.h"

#include "data/sql_transaction.h"
#include "data/table.h"

namespace raz {

void TOptionsAccounting::switchOffInterfaces()
{
    for (const char* name : {"AdpAcctgIntrfc.DB", "RrAcctgIntrfc.DB"}) {
        TTable table(QStringLiteral("dbCompany"), QString::fromLatin1(name));
        // A missing table, or one without an Enabled column, is skipped.
        if (!table.exists())
            continue;
        table.open();
        if (!table.findField(QStringLiteral("Enabled")))
            continue;
        TSqlTransaction tx;
        // An empty table gets one new row so the switched-off state is stored.
        if (table.isEmpty()) {
            table.append();
        } else {
            table.first();
            table.edit();
        }
        table.fieldByName(QStringLiteral("Enabled"))->setValue(false);
        table.post();
        // Every further row too: the interface is off for the company.
        while (true) {
            table.next();
            if (table.eof())
                break;
            table.edit();
            table.fieldByName(QStringLiteral("Enabled"))->setValue(false);
            table.post();
        }
        tx.commit();
    }
}

} // namespace raz
