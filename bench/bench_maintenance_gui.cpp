// The options window over 200 import files and 50 stations; the owner
// maintenance window over 100,000 owners (open and search); the ZIP
// explosion over the full shipped ZIP table.
#include "bench_main.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/query.h"
#include "data/dm_data_dictionary.h"
#include "data/sql_list_model.h"
#include "gui/forms/list_panel.h"
#include "gui/forms/search_bar.h"
#include "gui/forms/sql_grid.h"
#include "gui/maintenance/frm_options.h"
#include "gui/maintenance/frm_owner_maintenance.h"
#include "maintenance/dm_ddv.h"
#include "maintenance/explode_zip.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace raz;

namespace {

// Inserted by Root and compared with the owner model's row count in BM_OwnerListOpen.
constexpr int Owners = 100000;

struct Root {
    QTemporaryDir dir;
    LogPrompt quiet{[](Prompt::Kind, const QString&) {}};
    Prompt* previous;
    std::unique_ptr<TdmDDV> ddv;

    // quiet precedes previous in declaration order, so it exists when installed, before any setup
    // below runs.
    Root() : previous(Prompt::install(&quiet))
    {
        ZAZAVizavidivav::create({dir.path(), QStringLiteral(RAZ_BIN_DIR "/raz")});
        startCore();
        // The new company's id names the folder for the COMPANY alias. Load then makes it the
        // company returned by company(), which BM_OptionsWindowOpen reads.
        const int id = TCompany::Add(QStringLiteral("BENCH MOTORS"), QStringLiteral("BENCH01"), QStringLiteral("D1"), QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        company().Load(id);
        // Created after the company is loaded. Every owner window in the benchmarks is built over
        // this one object.
        ddv = std::make_unique<TdmDDV>();
        auto& db = TDatabase::instance();
        // 200 deal files and maps in the import folder.
        QDir().mkpath(app().ImportPath());
        for (int i = 0; i < 200; ++i) {
            // The kind is a letter from i % 26 plus two digits from i % 100: i = 27 gives B27 and
            // the file IN_B27_27.csv. The trailing i keeps all 200 names distinct.
            const QString kind = QStringLiteral("%1").arg(QChar(u'A' + i % 26)) + QStringLiteral("%1").arg(i % 100, 2, 10, QLatin1Char('0'));
            // Each file is created empty; the temporary QFile closes it at the end of the
            // statement.
            QFile(app().ImportPath() + QStringLiteral("IN_%1_%2.csv").arg(kind).arg(i)).open(QIODevice::WriteOnly);
        }
        // 50 stations.
        const QString co = db.schema(QStringLiteral("dbCompany"));
        db.exec(QStringLiteral("BEGIN"));
        // Station 1 is THIS STATION and the rest are STATION n; terminal ids are T plus six
        // digits, e.g. T000007.
        for (int i = 1; i <= 50; ++i)
            db.exec(QStringLiteral("insert into %1.\"STATIONS\" (Name, IvSecurityCode, IvTerminalId) values (?, ?, ?)").arg(co),
                    {i == 1 ? QStringLiteral("THIS STATION") : QStringLiteral("STATION %1").arg(i), app().SystemSecurityCode(),
                     QStringLiteral("T%1").arg(i, 6, 10, QLatin1Char('0'))});
        // 100,000 owners.
        const QString data = db.schema(QStringLiteral("dbData"));
        // Prepared once and reused for all 100,000 owner rows inside the same transaction.
        QSqlQuery q(db.connection());
        q.prepare(QStringLiteral("insert into %1.\"Owner\" (ID, Name, ResAddress1, ResCity, ResState, ResZIP, OwnerType, Favorite) "
                                 "values (?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(data));
        static const char* last[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "YODER", "MILLER", "DAVIS", "KING", "MOORE"};
        for (int i = 1; i <= Owners; ++i) {
            q.addBindValue(i);
            // Appending i makes every name distinct, e.g. row 3 gives BROWN OWNER3.
            q.addBindValue(QString::fromLatin1(last[i % 10]) + QStringLiteral(" OWNER%1").arg(i));
            q.addBindValue(QStringLiteral("%1 MAIN ST").arg(i % 9999));
            q.addBindValue(QStringLiteral("INDIANAPOLIS"));
            q.addBindValue(QStringLiteral("IN"));
            q.addBindValue(QStringLiteral("46201"));
            q.addBindValue(QStringLiteral("I"));
            // Every 50th owner, 2,000 in all, is marked Y; the others get an empty string.
            q.addBindValue(i % 50 == 0 ? QStringLiteral("Y") : QString());
            q.exec();
        }
        db.exec(QStringLiteral("COMMIT"));
    }
    ~Root()
    {
        // ddv is released while the quiet prompt is still installed, then the previous prompt is
        // restored.
        ddv.reset();
        Prompt::install(previous);
    }
};

Root& root()
{
    static Root r;
    return r;
}

void BM_OptionsWindowOpen(benchmark::State& state)
{
    root();
    for (auto _ : state) {
        // A new window over the current company is built and painted each iteration.
        TfrmOptions window(company().Id());
        window.show();
        const QPixmap shown = window.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
BENCHMARK(BM_OptionsWindowOpen)->Unit(benchmark::kMillisecond);

void BM_OwnerListOpen(benchmark::State& state)
{
    Root& r = root();
    for (auto _ : state) {
        // Each iteration builds a new window over the shared ddv.
        TfrmOwnerMaintenance window(*r.ddv);
        window.resize(1000, 700);
        window.show();
        const QPixmap shown = window.grab();
        benchmark::DoNotOptimize(shown.cacheKey());
        state.PauseTiming();
        // Any count other than Owners marks the benchmark as failed.
        if (window.model().rowCount() != Owners)
            state.SkipWithError("owners missing");
        // Closing the window and the ddv's owner query with timing paused means every iteration
        // starts with that query closed.
        window.close();
        r.ddv->qryOwner().close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OwnerListOpen)->Unit(benchmark::kMillisecond);

void BM_OwnerListSearch(benchmark::State& state)
{
    Root& r = root();
    // The window is opened once, so only the search keystrokes are timed.
    TfrmOwnerMaintenance window(*r.ddv);
    window.resize(1000, 700);
    window.show();
    window.grab();
    TSearchBar* search = window.listPanel()->searchBar();
    search->setColumnField(QStringLiteral("Name"));
    // Cycled by i++ % 4, from one letter up to a full name prefix and back.
    const QStringList terms = {QStringLiteral("S"), QStringLiteral("SM"), QStringLiteral("SMITH"), QStringLiteral("SMITH OWNER9")};
    int i = 0;
    for (auto _ : state) {
        search->termBox()->setText(terms[i++ % terms.size()]);
        const QPixmap shown = window.grid()->viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
BENCHMARK(BM_OwnerListSearch)->Unit(benchmark::kMillisecond);

void BM_ExplodeZipFullTable(benchmark::State& state)
{
    root();
    // Four ZIPs are cycled, one per iteration.
    const QStringList zips = {QStringLiteral("46201"), QStringLiteral("46060"), QStringLiteral("47711"), QStringLiteral("90210")};
    int i = 0;
    for (auto _ : state) {
        // Fresh cities, state, county and index each iteration, so no call sees what the previous
        // one produced.
        QStringList cities{QStringLiteral("NOBLESVILLE")};
        QString st, county;
        int index = 0;
        ExplodeZIP(zips[i++ % zips.size()], cities, st, county, index);
        benchmark::DoNotOptimize(cities.size());
    }
}
BENCHMARK(BM_ExplodeZipFullTable)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform set by the caller is kept, and offscreen is used otherwise, before QApplication
    // is created.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
