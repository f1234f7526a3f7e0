// A transaction list window over 100,000 registrations: opening it until the
// first rows are painted, and filtering it again as a search term is typed.
#include "bench_main.h"
#include "app/core_startup.h"
#include "app/mox_ini_file.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/cdv_enc_base.h"
#include "data/database.h"
#include "data/sql_list_model.h"
#include "gui/forms/custom_list_form.h"
#include "gui/forms/grid_prefs.h"
#include "gui/forms/list_panel.h"
#include "gui/forms/search_bar.h"
#include "gui/forms/sql_grid.h"

#include <QApplication>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace raz;

namespace {

// Root inserts this many registrations, and BM_ListOpenToFirstRowsShown checks the model's row
// count against it. A list that stops loading every row is then reported as an error rather than
// timed as fast.
constexpr int Rows = 100000;

class RegistrationList : public TCustomListForm {
public:
    // The form name passed here is also the key under which Root writes the grid columns into
    // userprefs.ini, so the two strings must stay equal.
    RegistrationList() : TCustomListForm(QStringLiteral("frmReguList"))
    {
        // Root gives each row a distinct zero-padded Control value, e.g. row 42 gets C0000042.
        setKeyColumn(QStringLiteral("Control"));
        // Root inserts rows only into Regt.
        setViewTables(QStringLiteral("Regt.Db"), QStringLiteral("RegtPg.Db"));
        setBaseStatement(QStringLiteral("dbCompany"), QStringLiteral("select * from \"Regt.db\""));
        // A fixed size makes every grab paint the same area, so the timing does not depend on a
        // default window size.
        resize(1000, 700);
    }
};

// One data root for the run: every table from the dictionary, 100,000 registrations.
struct Root {
    // The data root; QTemporaryDir removes it when the static Root is destroyed at program exit.
    QTemporaryDir dir;
    // Drops every prompt message it is given while the data is built and the lists are opened.
    LogPrompt quiet{[](Prompt::Kind, const QString&) {}};
    // The prompt that was installed before quiet, put back by the destructor.
    Prompt* previous;

    // One encoder with one passphrase encrypts Own1Character on insert, and the encrypted-column
    // benchmarks decrypt through its readText. Both must use this same object.
    TCDVEncBase enc;

    // quiet is declared before previous, so it is already constructed when its address is
    // installed here. That happens before startCore and the inserts run.
    Root() : previous(Prompt::install(&quiet))
    {
        enc.setPassphrase(QStringLiteral("list benchmark"));
        ZAZAVizavidivav::create({dir.path(), QStringLiteral(RAZ_BIN_DIR "/raz")});
        startCore();
        auto& db = TDatabase::instance();
        const QString co = db.schema(QStringLiteral("dbCompany"));
        // All 100,000 inserts share one transaction, committed after the loop, instead of each
        // insert being its own SQLite transaction.
        db.exec(QStringLiteral("BEGIN"));
        QSqlQuery q(db.connection());
        // The schema name is pasted in with arg because it cannot be a bind parameter. The ten
        // placeholders are bound positionally, in column-list order, by the addBindValue calls
        // below.
        q.prepare(QStringLiteral("INSERT INTO %1.\"Regt\" (\"Id\", \"Control\", \"Own1LastName\", \"Own1FirstName\", \"TransactionStatus\", "
                                 "\"MOXL1\", \"DMVDate\", \"VehVIN\", \"PlateTagCode\", \"Own1Character\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                      .arg(co));
        // The surname comes from i % 10 and the suffix from i % 997, so names repeat: rows 1 and
        // 9971 both get JOHNSON1.
        static const char* last[] = {"SMITH", "JOHNSON", "WILLIAMS", "BROWN", "JONES", "GARCIA", "MILLER", "DAVIS", "RODRIGUEZ", "MARTINEZ"};
        for (int i = 1; i <= Rows; ++i) {
            q.addBindValue(i);
            // Seven-digit zero padding: row 100000 gives C0100000.
            q.addBindValue(QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')));
            q.addBindValue(QString::fromLatin1(last[i % 10]) + QString::number(i % 997));
            q.addBindValue(QStringLiteral("FIRST%1").arg(i % 101));
            q.addBindValue(i % 3 ? QStringLiteral("R") : QStringLiteral("I"));
            q.addBindValue(i % 3 ? QStringLiteral("Ready to Send") : QStringLiteral("Incomplete (2)"));
            // DMVDate cycles through 365 consecutive days, stored as ISO text.
            q.addBindValue(QDate(2024, 1, 1).addDays(i % 365).toString(Qt::ISODate));
            // i % 100000 padded to five digits gives every row a different VIN; row 100000 ends in
            // 00000.
            q.addBindValue(QStringLiteral("1FTFW1ET5DFC%1").arg(i % 100000, 5, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("N"));
            // The plain value is 100000000 + 7*i, a nine-digit number from 100000007 for row 1 up
            // to 100700000 for row 100000.
            q.addBindValue(enc.encrypt(QStringLiteral("%1").arg(100000000 + i * 7)));
            // The exec result is not checked here. The rowCount test in
            // BM_ListOpenToFirstRowsShown is what reports rows that did not arrive.
            q.exec();
        }
        db.exec(QStringLiteral("COMMIT"));
        auto prefs = app().namedIni(QStringLiteral("userprefs.ini"));
        // Seven column entries, each led by its field name before '='. Own1Character is not among
        // them, so showSearchingEncryptedColumn adds it to the search bar itself.
        TGridPrefs::write(*prefs, QStringLiteral("frmReguList"),
                          {QStringLiteral("Control=80;A;Control No;;F"), QStringLiteral("Own1LastName=140;;Last Name;;F"),
                           QStringLiteral("Own1FirstName=120;;First Name;;F"), QStringLiteral("MOXL1=140;;Status;;F"),
                           QStringLiteral("DMVDate=90;;Date;;F"), QStringLiteral("VehVIN=160;;VIN;;F"),
                           QStringLiteral("PlateTagCode=40;;Type;;F")});
    }
    ~Root() { Prompt::install(previous); }
};

// The function-local static builds the data once, on the first call. Every benchmark calls root()
// before its timed loop, so the build is never timed.
Root& root()
{
    static Root r;
    return r;
}

// Each iteration builds a fresh list and times open, show and the first grab. The row-count check
// runs with timing paused.
void BM_ListOpenToFirstRowsShown(benchmark::State& state)
{
    root();
    for (auto _ : state) {
        RegistrationList list;
        list.openList();
        list.show();
        // Painting the grid fetches and draws the first rows.
        const QPixmap shown = list.grab();
        // Passing the cache key to DoNotOptimize keeps the grab from being discarded.
        benchmark::DoNotOptimize(shown.cacheKey());
        state.PauseTiming();
        // Any count other than Rows marks the benchmark as failed after this iteration.
        if (list.model().rowCount() != Rows)
            state.SkipWithError("rows missing");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListOpenToFirstRowsShown)->Unit(benchmark::kMillisecond);

// The list is opened and painted once, outside the loop, so only filtering and repainting are
// timed.
void BM_ListRefilterOnTypedTerm(benchmark::State& state)
{
    root();
    RegistrationList list;
    list.openList();
    list.show();
    list.grab();
    TSearchBar* search = list.listPanel()->searchBar();
    search->setColumnField(QStringLiteral("Own1LastName"));
    // i++ % 4 cycles S, SM, SMI, SMITH1 and then back to S, so every fourth keystroke widens the
    // filter again.
    const QStringList terms = {QStringLiteral("S"), QStringLiteral("SM"), QStringLiteral("SMI"), QStringLiteral("SMITH1")};
    int i = 0;
    for (auto _ : state) {
        // One keystroke: the filter is applied and the grid painted again.
        search->termBox()->setText(terms[i++ % terms.size()]);
        // Only the grid viewport is grabbed, which is the part a filter changes.
        const QPixmap shown = list.grid()->viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
BENCHMARK(BM_ListRefilterOnTypedTerm)->Unit(benchmark::kMillisecond);

// Opens and shows the list with its search over the encrypted column Own1Character.
void showSearchingEncryptedColumn(RegistrationList& list, Root& r)
{
    // The decryptor captures the static Root by reference, so it outlives any list. It is set
    // before openList so the model knows the column when it first queries.
    list.model().setEncryptedColumns({QStringLiteral("Own1Character")}, [&r](const QString& s) { return r.enc.readText(s); });
    list.openList();
    list.show();
    list.grab();
    // Own1Character is added as a search column because the stored grid prefs leave it out.
    list.listPanel()->searchBar()->setColumns({{QStringLiteral("Own1Character"), QStringLiteral("ID"), 80}});
    list.listPanel()->searchBar()->setColumnField(QStringLiteral("Own1Character"));
}

// The same over an encrypted column: rows are decrypted inside SQLite by the
// display-text function, none is fetched to be tested.
void BM_ListRefilterEncryptedColumn(benchmark::State& state)
{
    Root& r = root();
    RegistrationList list;
    showSearchingEncryptedColumn(list, r);
    const QStringList terms = {QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("1000"), QStringLiteral("100007")};
    int i = 0;
    for (auto _ : state) {
        list.listPanel()->searchBar()->termBox()->setText(terms[i++ % terms.size()]);
        const QPixmap shown = list.grid()->viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
// MinTime(3) keeps the benchmark iterating for at least three seconds.
BENCHMARK(BM_ListRefilterEncryptedColumn)->Unit(benchmark::kMillisecond)->MinTime(3);

// The first keystroke over a freshly opened list: every stored value is decrypted once.
void BM_ListFirstSearchEncryptedColumn(benchmark::State& state)
{
    // The list is built and shown with timing paused, so each timed step is exactly one first
    // keystroke on a fresh list.
    Root& r = root();
    for (auto _ : state) {
        state.PauseTiming();
        RegistrationList list;
        showSearchingEncryptedColumn(list, r);
        state.ResumeTiming();
        list.listPanel()->searchBar()->termBox()->setText(QStringLiteral("1000"));
        const QPixmap shown = list.grid()->viewport()->grab();
        benchmark::DoNotOptimize(shown.cacheKey());
    }
}
// Three iterations only, since each one decrypts all 100,000 stored values.
BENCHMARK(BM_ListFirstSearchEncryptedColumn)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // A platform the caller set is kept; otherwise offscreen is used. It must be set before
    // QApplication is constructed, which is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
