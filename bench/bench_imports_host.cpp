// Deal imports against a real raz-testhost on loopback.
//
//   build/bin/bench_imports_host
//
// DirectDeals500: 500 generated deals fetched by deal number through the
//   maker's deal service, staged, copied into registrations and revalidated
//   (one RunImport on the direct road).
// TranslateReynolds10000 / XsltReynolds10000: the XML road's two steps on
//   their own over one Reynolds file of 10,000 deals ("dms drop"), descrambled:
//   the delimited text to the base document, and the style sheet over it.
// TickUnchangedFolder / TickChangedFolder10000: the automatic start's timer
//   tick over an import folder of 10,000 deal files, when the folder has not
//   changed (most ticks) and when a new file has just arrived (a full look).

#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "bench_main.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/sql_transaction.h"
#include "host/cache_values.h"
#include "host/gateway.h"
#include "host/host_link.h"
#include "imports/deal_scrambler.h"
#include "imports/deal_translator.h"
#include "imports/dm_import.h"
#include "imports/import_dialogs.h"
#include "imports/xslt_transform.h"
#include "support/test_host_process.h"
#include "transactions/dm_process.h"
#include "transactions/standalone_process.h"
#include "validation/cdv_table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

using namespace raz;
using raz::test::TestHostProcess;

// The same CMF names the host user, the company, the sign-on, the cache entry and the direct
// import settings.
const QString Cmf = QStringLiteral("DEMO01");

// Built once through setup() and shared by every benchmark. The order of the constructor's steps
// matters, because each step uses what the one before it made.
struct Setup {
    Setup()
    {
        host = std::make_unique<TestHostProcess>(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
                                                 TestHostProcess::Options::quickSignOn());
        host->addUser(Cmf, QStringLiteral("BENCH1"), QStringLiteral("Bench"), QStringLiteral("pass123"));
        // The data root goes into the temporary dir before startCore, so the core starts on it.
        ZAZAVizavidivav::create({root.path(), QStringLiteral(RAZ_BIN_DIR "/raz-cli")});
        startCore();
        // Add returns the new company's id. The COMPANY alias is pointed at its folder before the
        // company is loaded.
        const int id = TCompany::Add(QStringLiteral("Demo Motors"), Cmf, QStringLiteral("D12345"), QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        company().Load(id);
        app().setUserName(QStringLiteral("BENCH1"));
        // The folder is made before it is set as the import dir, and the tick benchmarks fill it
        // later.
        QDir().mkpath(importDir());
        app().setImportDir(importDir());
        link = std::make_unique<THostLink>(host->linkSettings(), root.path() + QStringLiteral("/HostLink.log"));
        // The sign-on result is not kept; the gateway below is built on this link either way.
        link->HlinkPreAuthenticate(Cmf, QStringLiteral("BENCH1"), QStringLiteral("pass123"), THostLink::RegistryKey,
                                   QStringLiteral("RAZIN01000"));
        TCacheValues::instance().signOn(QStringLiteral("IN"), Cmf, 1800, QStringLiteral("pass123"), THostLink::RegistryKey,
                                        QStringLiteral("BENCH1"), QStringLiteral("RAZIN01000"));
        gateway = std::make_unique<TGateway>(*link, GatewaySettings(), root.path() + QStringLiteral("/HostLink.log"));
        // Direct import settings are saved for this CMF before the import object is made.
        app().saveDirectImportSettings(Cmf, {QStringLiteral("QZN"), QStringLiteral("ENT1"), QStringLiteral("STORE1"),
                                             QStringLiteral("ADP")});
        module = std::make_unique<TStandaloneProcess>();
        // The registration table is opened before TdmdImport is built on the process.
        module->process().tblRegT().open();
        import = std::make_unique<TdmdImport>(module->process(), module->comboList());
        import->setGateway(gateway.get());
        import->setDialogs(&dialogs);
    }
    // Tears down in reverse order. The import goes first, since it was given pointers to the
    // gateway and the dialogs. Then come the module, the gateway and the link the gateway refers
    // to, and last the shared cache, company, database and ZAZAVizavidivav state.
    ~Setup()
    {
        import.reset();
        module.reset();
        gateway.reset();
        link.reset();
        TCacheValues::instance().clear();
        TCompany::reset();
        TDatabase::shutdown();
        ZAZAVizavidivav::reset();
    }
    QString importDir() const { return root.path() + QStringLiteral("/import"); }

    // "raz-testhost dms drop": the files written.
    QStringList drop(const QString& format, int count, int perFile, const QString& dir) const
    {
        QProcess p;
        p.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
                {QStringLiteral("dms"), QStringLiteral("drop"), QStringLiteral("--format"), format, QStringLiteral("--count"),
                 QString::number(count), QStringLiteral("--per-file"), QString::number(perFile), QStringLiteral("--dir"), dir});
        p.waitForFinished(600000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir root;
    std::unique_ptr<TestHostProcess> host;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TGateway> gateway;
    std::unique_ptr<TStandaloneProcess> module;
    std::unique_ptr<TdmdImport> import;
    AutomaticImportDialogs dialogs;
};

Setup& setup()
{
    static Setup s;
    return s;
}

// Empties Regt and RegtImport in the schema bound to dbCompany, so each import or insert run
// starts with no registrations.
void clearRegistrations()
{
    TDatabase& db = TDatabase::instance();
    db.exec(QStringLiteral("delete from %1.\"Regt\"").arg(db.schema(QStringLiteral("dbCompany"))));
    db.exec(QStringLiteral("delete from %1.\"RegtImport\"").arg(db.schema(QStringLiteral("dbCompany"))));
}

void BM_DirectDeals500(benchmark::State& state)
{
    Setup& s = setup();
    QStringList numbers;
    // Deal numbers are zero-padded to seven digits: i = 42 gives D0000042, and i = 500 gives
    // D0000500.
    for (int i = 1; i <= 500; ++i)
        numbers << QStringLiteral("D%1").arg(i, 7, 10, QLatin1Char('0'));
    // On the direct road, the dialogs hand the import the numbers as one comma-joined list and
    // search by DealNumber.
    app().setImportTypeFileOrDirect(QStringLiteral("D"));
    s.dialogs.directNumbers = numbers.join(QLatin1Char(','));
    s.dialogs.directSearchField = QStringLiteral("DealNumber");
    int imported = 0;
    for (auto _ : state) {
        // Clearing and refreshing are untimed. The refresh brings the table in line with the rows
        // deleted under it by SQL.
        state.PauseTiming();
        clearRegistrations();
        s.module->process().tblRegT().refresh();
        state.ResumeTiming();
        s.import->RunImport();
        imported = int(s.import->importedDeals().size());
    }
    // The import type is reset so later benchmarks do not run on the direct road.
    app().setImportTypeFileOrDirect(QString());
    state.counters["deals"] = imported;
    // Skips unless the last run imported all 500 deals.
    if (imported != 500)
        state.SkipWithError("not every deal was imported");
}
BENCHMARK(BM_DirectDeals500)->Unit(benchmark::kMillisecond)->Iterations(3);

// One Reynolds file of 10,000 deals, descrambled, and its base document.
struct ReynoldsFile {
    QString text;
    QByteArray base;
};

const ReynoldsFile& reynolds()
{
    // Built on first use only, so the 10,000-deal file is dropped, read, descrambled and
    // translated once for both benchmarks.
    static const ReynoldsFile file = [] {
        Setup& s = setup();
        const QString dir = s.root.path() + QStringLiteral("/rey");
        QDir().mkpath(dir);
        const QStringList files = s.drop(QStringLiteral("REY"), 10000, 10000, dir);
        QFile f(files.value(0));
        f.open(QIODevice::ReadOnly);
        // The scrambler's keys come from the import's own deal file key and addend, and apply is
        // also given the file name.
        const DealScrambler scrambler(DealScrambler::keysFrom(TdmdImport::dealFileKeyAddend(), TdmdImport::dealFileKey()));
        ReynoldsFile r;
        r.text = QString::fromUtf8(scrambler.apply(f.readAll(), f.fileName()));
        // The base document is the descrambled text translated through IN_REY.ltm, the same map
        // the translate benchmark loads.
        r.base = TDealTranslator::load(QStringLiteral(RAZ_BIN_DIR "/data/import/IN_REY.ltm")).translate(r.text);
        return r;
    }();
    return file;
}

void BM_TranslateReynolds10000(benchmark::State& state)
{
    const ReynoldsFile& file = reynolds();
    // The map is loaded outside the loop, so only translate is timed. The bytes counter reports
    // the size of the base document made once in reynolds().
    const TDealTranslator translator = TDealTranslator::load(QStringLiteral(RAZ_BIN_DIR "/data/import/IN_REY.ltm"));
    for (auto _ : state)
        benchmark::DoNotOptimize(translator.translate(file.text).size());
    state.counters["bytes"] = double(file.base.size());
}
BENCHMARK(BM_TranslateReynolds10000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_XsltReynolds10000(benchmark::State& state)
{
    const ReynoldsFile& file = reynolds();
    qsizetype out = 0;
    // Applies IN_REY.xslt to the base document. out keeps the size of the last output, and zero
    // means the style sheet wrote nothing.
    for (auto _ : state)
        out = TXsltTransform::apply(file.base, QStringLiteral(RAZ_BIN_DIR "/data/import/IN_REY.xslt")).size();
    state.counters["bytes"] = double(out);
    if (out == 0)
        state.SkipWithError("the style sheet wrote nothing");
}
BENCHMARK(BM_XsltReynolds10000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor the import is held against: 10,000 registrations with a deal's
// values appended and posted in one transaction, no rule run.
void BM_InsertOnly10000(benchmark::State& state)
{
    Setup& s = setup();
    TCDVTable& regt = s.module->process().tblRegT();
    // Fourteen field values are written to every row, besides Id and Control.
    const QList<QPair<QString, QVariant>> values = {
        {QStringLiteral("PlateTagCode"), QStringLiteral("N")},     {QStringLiteral("TransactionStatus"), QStringLiteral("I")},
        {QStringLiteral("Own1FirstName"), QStringLiteral("JANE")}, {QStringLiteral("Own1LastName"), QStringLiteral("DOE")},
        {QStringLiteral("Own1Character"), QStringLiteral("1234567890")},
        {QStringLiteral("OwnAddress1"), QStringLiteral("100 N SENATE AVE")},
        {QStringLiteral("OwnCity"), QStringLiteral("INDIANAPOLIS")}, {QStringLiteral("OwnState"), QStringLiteral("IN")},
        {QStringLiteral("OwnZIP"), QStringLiteral("46204")},         {QStringLiteral("VehVIN"), QStringLiteral("1N4AL3AP3JC231456")},
        {QStringLiteral("VehYear"), QStringLiteral("2018")},         {QStringLiteral("VehMake"), QStringLiteral("NISSAN")},
        {QStringLiteral("Cost"), 25000.0},                          {QStringLiteral("MOXL1"), QStringLiteral("Imported")}};
    for (auto _ : state) {
        state.PauseTiming();
        clearRegistrations();
        regt.refresh();
        state.ResumeTiming();
        // All 10,000 posts go into one transaction, committed after the loop.
        TSqlTransaction batch;
        // Paired with enableControls after the loop, around the whole batch.
        regt.disableControls();
        for (int i = 1; i <= 10000; ++i) {
            regt.append();
            regt.fieldByName(QStringLiteral("Id"))->setValue(i);
            // Control is B plus the row number padded to seven digits, so row 1 gives B0000001.
            regt.fieldByName(QStringLiteral("Control"))->setValue(QStringLiteral("B%1").arg(i, 7, 10, QLatin1Char('0')));
            for (const auto& [name, value] : values)
                regt.fieldByName(name)->setValue(value);
            regt.post();
        }
        regt.enableControls();
        batch.commit();
    }
}
BENCHMARK(BM_InsertOnly10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The import folder holding 10,000 deal files; a tick that finds new files
// hands them to a start that takes them (nothing is imported).
void fillImportFolder()
{
    // Filled once per process, so both tick benchmarks share the same folder.
    static bool filled = false;
    if (filled)
        return;
    Setup& s = setup();
    for (int i = 1; i <= 10000; ++i) {
        // File names run from G0000001.GEN to G0010000.GEN, and each file holds one short line.
        QFile f(s.importDir() + QStringLiteral("/G%1.GEN").arg(i, 7, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write("x\n");
    }
    // The import extension is set to GEN to match the files, and the auto start always returns
    // true.
    app().setImportExtension(QStringLiteral("GEN"));
    s.import->setAutoStart([] { return true; });
    filled = true;
}

void BM_TickUnchangedFolder(benchmark::State& state)
{
    Setup& s = setup();
    fillImportFolder();
    // An untimed first tick takes in the current folder, so the timed ticks run against a folder
    // that has already been seen.
    s.import->tick();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.import->tick());
}
BENCHMARK(BM_TickUnchangedFolder)->Unit(benchmark::kMicrosecond);

void BM_TickChangedFolder10000(benchmark::State& state)
{
    Setup& s = setup();
    fillImportFolder();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration adds one empty file, N0000001.GEN, then N0000002.GEN and so on, untimed.
        // The files stay, so the folder grows by one file per iteration.
        QFile f(s.importDir() + QStringLiteral("/N%1.GEN").arg(++n, 7, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.close();
        state.ResumeTiming();
        // A tick that returns false means the new file went unseen, and the benchmark skips.
        if (!s.import->tick())
            state.SkipWithError("the new file was not seen");
    }
}
BENCHMARK(BM_TickChangedFolder10000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    // argc and argv go straight to runQuietCoreBenchmarks; no application object is made here.
    return raz::bench::runQuietCoreBenchmarks(argc, argv);
}
