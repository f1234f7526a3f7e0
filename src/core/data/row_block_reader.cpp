/*
 * Performs the block read behind TRowBlockReader::fill. A statement with exactly Block
 * placeholders is prepared on first use and reused until reset, and the rows it returns are keyed
 * by rowid.
 */
#include "data/row_block_reader.h"

#include "app/raz_error.h"
#include "data/database.h"

#include <QSqlError>
#include <QStringList>

namespace raz {

QHash<qint64, QVector<QVariant>> TRowBlockReader::read(const QString& qualifiedTable, const QList<TFieldDef>& defs,
                                                        const QList<qint64>& keys)
{
    if (!m_query) {
        QStringList marks;
        // There are always Block marks, so the one prepared statement serves any number of keys up
        // to Block.
        for (int i = 0; i < Block; ++i)
            marks << QStringLiteral("?");
        const QString sql =
            QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid IN (%2)").arg(qualifiedTable, marks.join(QLatin1Char(',')));
        m_query.emplace(TDatabase::instance().connection());
        if (!m_query->prepare(sql)) {
            const QString error = m_query->lastError().text();
            m_query.reset();
            throw RazError(error + QStringLiteral(" [") + sql + QLatin1Char(']'));
        }
        m_query->setForwardOnly(true);
    }
    for (int i = 0; i < Block; ++i)
        m_query->bindValue(i, i < keys.size() ? QVariant(keys[i]) : QVariant(qint64(-1)));
    if (!m_query->exec())
        throw RazError(m_query->lastError().text());
    QHash<qint64, QVector<QVariant>> got;
    while (m_query->next()) {
        QVector<QVariant> values(defs.size());
        for (int c = 0; c < defs.size(); ++c)
            values[c] = fromStorage(defs[c].type, m_query->value(c + 1));
        got.insert(m_query->value(0).toLongLong(), std::move(values));
    }
    // finish releases the result so the statement can be executed again on the next call.
    m_query->finish();
    return got;
}

} // namespace raz
