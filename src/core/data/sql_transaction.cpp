/*
 * Maps scoped transactions onto one process-wide nesting counter. The outermost scope issues BEGIN
 * (or BEGIN IMMEDIATE) and later COMMIT or ROLLBACK; each inner scope opens a savepoint named by
 * its level, releases it on commit, and rolls back to it then releases it on rollback. A scope
 * finishes once, and the destructor rolls back one left unfinished.
 */
#include "data/sql_transaction.h"

#include "data/database.h"

namespace raz {

namespace {
int g_depth = 0;
}

int TSqlTransaction::depth()
{
    return g_depth;
}

// m_level is the depth before this scope opens: 0 begins the transaction, while level 2 opens
// savepoint sp2.
TSqlTransaction::TSqlTransaction(Mode mode) : m_level(g_depth)
{
    auto& db = TDatabase::instance();
    if (m_level == 0)
        db.execCached(mode == Mode::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    else
        db.execCached(QStringLiteral("SAVEPOINT sp%1").arg(m_level));
    ++g_depth;
}

TSqlTransaction::~TSqlTransaction()
{
    if (!m_done) {
        try {
            rollback();
        } catch (...) {
            // A failed rollback leaves nothing more to undo here.
        }
    }
}

void TSqlTransaction::commit()
{
    if (m_done)
        return;
    m_done = true;
    --g_depth;
    auto& db = TDatabase::instance();
    if (m_level == 0)
        db.execCached(QStringLiteral("COMMIT"));
    else
        db.execCached(QStringLiteral("RELEASE sp%1").arg(m_level));
}

void TSqlTransaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    --g_depth;
    auto& db = TDatabase::instance();
    if (m_level == 0) {
        db.execCached(QStringLiteral("ROLLBACK"));
    } else {
        db.execCached(QStringLiteral("ROLLBACK TO sp%1").arg(m_level));
        db.execCached(QStringLiteral("RELEASE sp%1").arg(m_level));
    }
}

} // namespace raz
