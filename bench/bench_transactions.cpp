// Revalidating imported registrations: every record described "Imported" is
// validated in full under the rules of its transaction type and posted.

#include "bench_main.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/sql_transaction.h"
#include "data/dm_data_dictionary.h"
#include "transactions/dm_process.h"
#include "transactions/standalone_process.h"
#include "validation/cdv_table.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using raz::TDatabase;

// Rows inserted by insertImported and reported as the records counter.
constexpr int kRecords = 1000;

// Half complete new issues, half missing the owner; all imported.
void insertImported()
{
    // Every existing Regt row in the company schema is deleted first, so each call leaves exactly
    // 1000 rows, all inside one begin/commit.
    auto& db = TDatabase::instance();
    const QString regt = db.schema(QStringLiteral("dbCompany")) + QStringLiteral(".\"Regt\"");
    db.exec(QStringLiteral("delete from ") + regt);
    db.exec(QStringLiteral("begin"));
    for (int i = 1; i <= kRecords; ++i) {
        // Even ids are complete; odd ids bind null for Own1Type and Own1LastName, so i = 2 gets
        // "I" and "SMITH" while i = 1 gets two nulls. The four bound values fill Id, Control (IMP1
        // to IMP1000), Own1Type and Own1LastName; MOXL1 is 'Imported' on every row.
        const bool complete = i % 2 == 0;
        db.exec(QStringLiteral("insert into %1 (Id, Control, CompanyId, PlateTagCode, TransactionStatus, MOXL1, "
                               "VehVIN, VehYear, VehMake, VehModel, VehBody, VehType, VehicleStatus, TradeYear, "
                               "EmisStationNum, VehOdom, VehOdomStatus, Own1Type, Own1LastName, Own1FirstName, "
                               "Own1Character, OwnA1Suffix, OwnAddress1, OwnZIP, OwnCity, OwnState, OwnCounty, "
                               "SafetyInspCode, OwnDwellZip, OwnCheck, NotaryDate, Cost, RepDecal, "
                               "PrevVehGrossWeight, RepPlateType, InsCo, InsPolicy, LienNames) values "
                               "(?, ?, 1, 'N', 'I', 'Imported', '1HGCM82633A004352', '2003', 'HONDA', 'ACCORD', "
                               "'4D', 'PA', 'U', '1', 'BLK', 120000, 'A', ?, ?, 'JOHN', '1234567890', '01/15/1980', "
                               "'100 MAIN ST', '46201', 'INDIANAPOLIS', 'IN', '49', '49', 'CENTER', 'N', "
                               "'2024-05-01', 15000, 21000, 'PAS', '49', 'STATE FARM', 'P12345', 0)")
                    .arg(regt),
                {i, QStringLiteral("IMP%1").arg(i), complete ? QStringLiteral("I") : QVariant(),
                 complete ? QStringLiteral("SMITH") : QVariant()});
    }
    db.exec(QStringLiteral("commit"));
}

// The data root, the company and the 1,000 imported records, made once.
class Setup {
public:
    // Runs in this order: application object over the temporary root, core startup, company added,
    // the COMPANY alias pointed at that company's folder, then the company loaded. Members are
    // built before this body, so root already exists and quiet is ready for the scoped prompt.
    Setup()
    {
        raz::ZAZAVizavidivav::create({root.path(), QStringLiteral(RAZ_BIN_DIR "/raz-cli")});
        // The quiet prompt is installed only until the constructor returns, covering startup and
        // company creation.
        raz::ScopedPrompt scoped(&quiet);
        raz::startCore();
        const int id = raz::TCompany::Add(QStringLiteral("ACME MOTORS"), QStringLiteral("ACME0001"), QStringLiteral("D1234"),
                                          QStringLiteral("C"));
        raz::TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), raz::TdmDataDictionary::companyFolder(id));
        raz::company().Load(id);
    }
    // Tears down in reverse: company, database, then the application object, all before the
    // temporary root is removed.
    ~Setup()
    {
        raz::TCompany::reset();
        TDatabase::shutdown();
        raz::ZAZAVizavidivav::reset();
    }
    QTemporaryDir root;
    // A log prompt whose handler ignores every kind and message, so prompts raised during a run
    // are discarded.
    raz::LogPrompt quiet{[](raz::Prompt::Kind, const QString&) {}};
};

// Function-local static: built on the first call, shared by both benchmarks and destroyed at
// program exit.
Setup& setup()
{
    static Setup s;
    return s;
}

void BM_RevalidateImported(benchmark::State& state)
{
    setup();
    // The constructor's scoped prompt has ended, so the quiet prompt is installed again for the
    // whole benchmark.
    raz::ScopedPrompt scoped(&setup().quiet);
    raz::TStandaloneProcess module;
    raz::TdmProcess& p = module.process();
    for (auto _ : state) {
        state.PauseTiming();
        insertImported();
        // After the rows are replaced the table is closed and reopened and the RegT rules started,
        // all untimed, so only RevalidateImported is measured.
        p.tblRegT().close();
        p.tblRegT().open();
        p.StartRegtRules();
        state.ResumeTiming();
        p.RevalidateImported();
    }
    // Counted once after all iterations; since each iteration replaces every row, the ready
    // counter reflects the last iteration only.
    const QVariant ready = TDatabase::instance().scalar(
        QStringLiteral("select count(*) from %1.\"Regt\" where MOXL1 = 'Ready to Send'")
            .arg(TDatabase::instance().schema(QStringLiteral("dbCompany"))));
    state.counters["ready"] = ready.toDouble();
    state.counters["records"] = kRecords;
}

// The floor: the same records put in edit state, given their status and
// posted in one transaction, with no rule run.
void BM_PostOnly(benchmark::State& state)
{
    setup();
    raz::TStandaloneProcess module;
    raz::TCDVTable& regt = module.process().tblRegT();
    for (auto _ : state) {
        state.PauseTiming();
        insertImported();
        regt.close();
        regt.open();
        state.ResumeTiming();
        // The floor's work: every row edited, given status 0 and posted inside one transaction,
        // with controls disabled across the loop and enabled again before the commit.
        raz::TSqlTransaction batch;
        regt.disableControls();
        for (regt.first(); !regt.eof(); regt.next()) {
            regt.edit();
            raz::TdmProcess::SetRegtStatus(regt, 0);
            regt.post();
        }
        regt.enableControls();
        batch.commit();
    }
}

// Three iterations each, as every iteration rebuilds 1000 rows.
BENCHMARK(BM_RevalidateImported)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
