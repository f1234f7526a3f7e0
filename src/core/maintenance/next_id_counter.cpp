/*
 * Runs a max-id statement and adds one.
 */
#include "maintenance/next_id_counter.h"

#include "data/query.h"

namespace raz {

TNextIdCounter::TNextIdCounter(QString databaseName, QString statement)
    : m_databaseName(std::move(databaseName)), m_statement(std::move(statement))
{
}

int TNextIdCounter::next() const
{
    TQuery query(m_databaseName, m_statement);
    query.open();
    bool ok = false;
    // An empty result or a non-numeric value such as a null max counts as 0, so an empty table
    // gives 1 and 41 gives 42.
    const int highest = query.isEmpty() ? 0 : query.field(0)->asString().toInt(&ok);
    query.close();
    return (ok ? highest : 0) + 1;
}

} // namespace raz
