// Posting rows through TTable against raw prepared SQLite inserts, side by side.
#include "bench_main.h"
#include "data/database.h"
#include "data/sql_transaction.h"
#include "data/table.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace raz;

namespace {
// Rows posted by each benchmark per iteration, and the multiplier for its items-processed count.
constexpr int Rows = 10000;

// Gives each benchmark a fresh database file: the dbCompany alias is bound to file "c" inside a
// new temporary directory, after any earlier binding is shut down. The destructor body runs before
// the member dir is destroyed, so the database is shut down before its directory is removed.
struct Root {
    QTemporaryDir dir;
    Root()
    {
        TDatabase::shutdown();
        TDatabase::instance().bind(QStringLiteral("dbCompany"), dir.filePath(QStringLiteral("c")));
    }
    ~Root() { TDatabase::shutdown(); }
};

// Drops and recreates company.T with 22 columns, S0 to S19 as VARCHAR(20), then N and D, so each
// iteration starts from an empty table of the same layout.
void createTable()
{
    auto& db = TDatabase::instance();
    db.exec(QStringLiteral("DROP TABLE IF EXISTS company.T"));
    QStringList cols;
    for (int c = 0; c < 20; ++c)
        cols << QStringLiteral("\"S%1\" VARCHAR(20)").arg(c);
    cols << QStringLiteral("\"N\" INTEGER") << QStringLiteral("\"D\" DATE TEXT");
    db.exec(QStringLiteral("CREATE TABLE company.T (%1)").arg(cols.join(QLatin1Char(','))));
}

void BM_TTablePost(benchmark::State& state)
{
    Root root;
    for (auto _ : state) {
        // Table creation, opening and the 22 field lookups are untimed; only appending, setting,
        // posting and the commit are measured.
        state.PauseTiming();
        createTable();
        TTable t(QStringLiteral("dbCompany"), QStringLiteral("T.db"));
        t.open();
        QList<TField*> s;
        for (int c = 0; c < 20; ++c)
            s << t.fieldByName(QStringLiteral("S%1").arg(c));
        TField* n = t.fieldByName(QStringLiteral("N"));
        TField* d = t.fieldByName(QStringLiteral("D"));
        state.ResumeTiming();
        // All 10000 posts run inside one transaction, committed once after the loop.
        TSqlTransaction batch;
        for (int r = 0; r < Rows; ++r) {
            t.append();
            for (int c = 0; c < 20; ++c)
                s[c]->setAsString(QStringLiteral("value %1").arg(r));
            n->setAsInteger(r);
            d->setValue(QDate(2026, 1, 1));
            t.post();
        }
        batch.commit();
    }
    // Items processed is iterations times 10000, matching the raw benchmark so their rates compare
    // directly.
    state.SetItemsProcessed(state.iterations() * Rows);
}

void BM_RawPreparedInsert(benchmark::State& state)
{
    Root root;
    for (auto _ : state) {
        state.PauseTiming();
        createTable();
        state.ResumeTiming();
        auto& db = TDatabase::instance();
        // The explicit BEGIN and COMMIT wrap all 10000 inserts in one transaction, as
        // TSqlTransaction does for the TTable benchmark.
        db.exec(QStringLiteral("BEGIN"));
        QSqlQuery q(db.connection());
        QStringList marks;
        // 22 placeholders, one per column; bound positions 0 to 19 are S0 to S19, 20 is N and 21
        // is D as ISO date text.
        for (int c = 0; c < 22; ++c)
            marks << QStringLiteral("?");
        // Prepared once per iteration and re-executed for every row with new bound values.
        q.prepare(QStringLiteral("INSERT INTO company.T VALUES (%1)").arg(marks.join(QLatin1Char(','))));
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < 20; ++c)
                q.bindValue(c, QStringLiteral("value %1").arg(r));
            q.bindValue(20, r);
            q.bindValue(21, QDate(2026, 1, 1).toString(Qt::ISODate));
            q.exec();
        }
        // finish() ends the active statement before the transaction is committed.
        q.finish();
        db.exec(QStringLiteral("COMMIT"));
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
} // namespace

// Registered first, so the raw inserts run before the TTable posts in the default order.
BENCHMARK(BM_RawPreparedInsert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TTablePost)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
