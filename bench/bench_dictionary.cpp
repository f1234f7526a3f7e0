// The dictionary start-up of a data root with 20 companies when nothing has
// changed: every table of every folder compared with its description.
#include "bench_main.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace raz;

namespace {

constexpr int Companies = 20;

// A data root built once with the shipped dictionary and seeds and 20 companies.
struct Root {
    QTemporaryDir dir;
    Root()
    {
        TDatabase::shutdown();
        ZAZAVizavidivav::create({dir.path(), QStringLiteral(RAZ_BIN_DIR "/raz")});
        startCore();
        for (int i = TCompany().Count(); i < Companies; ++i)
            TCompany::Add(QStringLiteral("Dealer %1").arg(i + 1), QStringLiteral("CMF%1").arg(i + 1), QStringLiteral("D%1").arg(i + 1), QString());
        startCore();
    }
    ~Root()
    {
        ZAZAVizavidivav::reset();
        TDatabase::shutdown();
    }
};

void BM_DictionaryStartUpNothingChanged(benchmark::State& state)
{
    Root root;
    for (auto _ : state) {
        TdmDataDictionary dictionary;
        dictionary.startUp();
    }
    state.counters["companies"] = TCompany().Count();
}

// The floor any check pays: attach each folder's file, read its table list, detach.
void BM_RawAttachAndReadSchemas(benchmark::State& state)
{
    Root root;
    const auto& a = app();
    QStringList folders = {a.TblsPath(), a.DataPath(), a.BasePath()};
    for (int i = 1; i <= Companies; ++i)
        folders << a.DataPath() + QStringLiteral("Company %1/").arg(i);
    auto& db = TDatabase::instance();
    for (auto _ : state) {
        int tables = 0;
        for (const QString& folder : folders) {
            const QString schema = db.schemaForFolder(folder);
            QSqlQuery q = db.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_master").arg(schema));
            while (q.next())
                ++tables;
            q.finish();
            db.release(schema);
        }
        benchmark::DoNotOptimize(tables);
    }
}

// The whole shared start-up (seed check, dictionary, binding, company).
void BM_CoreStartUpNothingChanged(benchmark::State& state)
{
    Root root;
    for (auto _ : state)
        delete &startCore();
}

} // namespace

BENCHMARK(BM_DictionaryStartUpNothingChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawAttachAndReadSchemas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoreStartUpNothingChanged)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LogPrompt quiet([](Prompt::Kind, const QString& text) { qWarning("%s", qPrintable(text)); });
    ScopedPrompt scope(&quiet);
    return raz::bench::runBenchmarks(argc, argv);
}
