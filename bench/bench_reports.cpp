// Reports over 100,000 transactions (80,000 working, 20,000 archived) spread
// over 100 days: each export file, the first page of the preview, a whole
// report to PDF, and a day's bundle of six reports. The export is held
// against a plain `sqlite3 -csv` of the same statement over the same file.

#include "bench_main.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/sql_translator.h"
#include "reports/bundle_reports.h"
#include "reports/report_catalog.h"
#include "reports/report_export.h"
#include "reports/report_output.h"
#include "reports/report_runner.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

using raz::TDatabase;

// Ids 1 to kArchived go into RegtPg and the rest into Regt: 20,000 and 80,000.
constexpr int kRows = 100000;
constexpr int kArchived = 20000;
const QDate kFirstDay(2026, 1, 1);

// One transaction around all 100,000 inserts. The statement text differs only by table name, so
// just two distinct texts reach execCached.
void insertTransactions()
{
    auto& db = TDatabase::instance();
    const QString co = db.schema(QStringLiteral("dbCompany"));
    db.exec(QStringLiteral("begin"));
    const char* kinds[] = {"N", "T", "S", "L", "LR", "D", "W", "TR"};
    const char* names[] = {"NEW ISSUE", "TRANSFER", "STANDARD RENEWAL", "TITLE ONLY", "DUPLICATE TITLE",
                           "DUPLICATE REG CERT", "USED VEHICLE", "TRANSFER - REPLACEMENT PLATE"};
    for (int i = 1; i <= kRows; ++i) {
        const QString table = i <= kArchived ? QStringLiteral("RegtPg") : QStringLiteral("Regt");
        // k selects the kind and its name together: i = 10 gives k = 2, kind S and STANDARD
        // RENEWAL.
        const int k = i % 8;
        // DMVDate is the first day plus i % 100, with EFTDate a day later and NotaryDate a day
        // earlier. That gives 1,000 rows on each of 100 days; rows with i % 100 == 0 get a
        // NotaryDate the day before kFirstDay.
        db.execCached(QStringLiteral("insert into %1.\"%2\" (Id, Control, TransactionStatus, DMVDate, EFTDate, NotaryDate, "
                                     "PlateTagCode, MOXL5, Own1FirstName, Own1MiddleName, Own1LastName, EFTAmount, "
                                     "TradeModel, RepPlate, VehVIN, Plate, UserID, Lease2ID, Lien2Id, TradeTitle, "
                                     "TradeToName, RegMonths, VehType, OwnSupp1, MotorHomeChassis, MotorHomeBody) values "
                                     "(?, ?, 'T', ?, ?, ?, ?, ?, 'JOHN', 'Q', ?, ?, ?, 21000, '1HGCM82633A004352', ?, "
                                     "'CLERK1', 'Z100', 'B200', 'T300', 'Z100R', '12', 'PC', 'CUST1', 'STK1', 'SELL01')")
                              .arg(co, table),
                          {i, QStringLiteral("C%1").arg(i, 7, 10, QLatin1Char('0')),
                           kFirstDay.addDays(i % 100).toString(Qt::ISODate), kFirstDay.addDays(i % 100 + 1).toString(Qt::ISODate),
                           kFirstDay.addDays(i % 100 - 1).toString(Qt::ISODate), QString::fromLatin1(kinds[k]),
                           QString::fromLatin1(names[k]), QStringLiteral("PUBLIC%1").arg(i), 100.0 + (i % 50), 21.35,
                           QStringLiteral("P%1").arg(i)});
    }
    db.exec(QStringLiteral("commit"));
}

class Setup {
public:
    Setup()
    {
        // Created before startCore and the company setup; the destructor resets it last.
        raz::ZAZAVizavidivav::create({root.path(), QStringLiteral(RAZ_BIN_DIR "/raz-cli")});
        // Scoped only to this constructor; exportReport installs the same quiet prompt again for
        // its own run.
        raz::ScopedPrompt scoped(&quiet);
        raz::startCore();
        const int id = raz::TCompany::Add(QStringLiteral("ACME MOTORS"), QStringLiteral("ACME0001"), QStringLiteral("D1234"),
                                          QStringLiteral("C"));
        raz::TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), raz::TdmDataDictionary::companyFolder(id));
        raz::company().Load(id);
        insertTransactions();
        values.fromDate = kFirstDay;
        // A 120-day range covers all 100 days that carry rows.
        values.toDate = kFirstDay.addDays(120);
        // Matches the MotorHomeBody value every inserted row carries.
        values.sellingMoxCmf = QStringLiteral("SELL01");
    }
    // Tears down in reverse order of setup: company, then database, then the root created first.
    ~Setup()
    {
        raz::TCompany::reset();
        TDatabase::shutdown();
        raz::ZAZAVizavidivav::reset();
    }
    QTemporaryDir root;
    raz::LogPrompt quiet{[](raz::Prompt::Kind, const QString&) {}};
    raz::TReportValues values;
};

Setup& setup()
{
    static Setup s;
    return s;
}

void exportReport(benchmark::State& state, const char* key)
{
    Setup& s = setup();
    raz::ScopedPrompt scoped(&s.quiet);
    const raz::TReportInfo* report = raz::TReportCatalog::find(QString::fromLatin1(key));
    const QString out = s.root.path() + QStringLiteral("/export.csv");
    const raz::TReportRunner runner;
    for (auto _ : state)
        raz::TReportExport::run(runner, *report, s.values, [&out] { return out; });
    state.counters["bytes"] = double(QFile(out).size());
}

// The same statement as the debit summary's export, run by the sqlite3 shell
// over the company's database file and written as CSV: the floor the export
// is held against.
void BM_SqliteCsvDebitSummary(benchmark::State& state)
{
    Setup& s = setup();
    const raz::TReportSql sql;
    // Filled over both tables, so the statement reads working and archived rows alike.
    raz::TReportStatement st = raz::TReportSql::fill(sql.text(QStringLiteral("SQL Debit Summary Report")), s.values,
                                                    QStringLiteral("Regt.Db+RegtPg.Db"));
    // Every schema and table alias is mapped to main, since the sqlite3 shell opens the company
    // file as its main database.
    const raz::TSqlTranslator main([](const QString&) { return QStringLiteral("main"); },
                                   [](const QString&) { return QStringLiteral("main"); });
    // Narrowed to the export's columns, as the export reads it.
    QString text = main.translate(
        raz::TReportSql::withColumns(st.sql, raz::TReportExport::columns(raz::TReportInfo::Export::DebitSummary)),
        QStringLiteral("main"));
    // Each parameter in order replaces the first remaining ?, quoted as text, so the shell gets a
    // statement with no placeholders.
    for (const QVariant& v : st.params)
        text.replace(text.indexOf(QLatin1Char('?')), 1, QLatin1Char('\'') + v.toString() + QLatin1Char('\''));
    const QString file = TDatabase::instance().folder(QStringLiteral("dbCompany")) + QLatin1String(TDatabase::FileName);
    const QString out = s.root.path() + QStringLiteral("/sqlite.csv");
    for (auto _ : state) {
        // A new process per iteration, so process start-up is part of the floor.
        QProcess p;
        p.setStandardOutputFile(out);
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), QStringLiteral("-readonly"), file, text});
        // -1 waits with no timeout.
        p.waitForFinished(-1);
    }
    state.counters["bytes"] = double(QFile(out).size());
}

void BM_ExportTitle(benchmark::State& state) { exportReport(state, "title"); }
void BM_ExportRegistration(benchmark::State& state) { exportReport(state, "registration"); }
void BM_ExportDebitSummary(benchmark::State& state) { exportReport(state, "debit-summary"); }
void BM_ExportTransactionCount(benchmark::State& state) { exportReport(state, "transaction-count"); }
void BM_ExportZurDealer(benchmark::State& state) { exportReport(state, "zur-dealer"); }

// The preview's first page of the debit summary over all 100,000 rows.
void BM_FirstPreviewPage(benchmark::State& state)
{
    Setup& s = setup();
    const raz::TReportRunner runner;
    for (auto _ : state) {
        // The job, its rows and the paginator are built inside the loop, so their setup is timed
        // along with the first page.
        const raz::TReportJob job = runner.job(*raz::TReportCatalog::find(QStringLiteral("debit-summary")), s.values);
        auto rows = job.rows();
        raz::TReportPaginator pages(job.layout, *rows, job.context);
        QPicture picture;
        QPainter painter(&picture);
        const QRectF paint = job.layout.pageLayout().paintRect(QPageLayout::Inch);
        // The paint rectangle in inches times the picture's DPI gives the page size in device
        // units, e.g. 7.5 inches at 96 DPI is 720.
        pages.drawNextPage(painter, QSizeF(paint.width() * picture.logicalDpiX(), paint.height() * picture.logicalDpiY()));
        painter.end();
        benchmark::DoNotOptimize(picture.size());
    }
}

// The whole debit summary (100,000 rows) into a PDF file; peak memory of the process.
void BM_ReportPdf(benchmark::State& state)
{
    Setup& s = setup();
    const raz::TReportRunner runner;
    const QString out = s.root.path() + QStringLiteral("/debit.pdf");
    int pages = 0;
    for (auto _ : state)
        pages = raz::renderJobToPdf(runner.job(*raz::TReportCatalog::find(QStringLiteral("debit-summary")), s.values), out);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["pages"] = pages;
    // ru_maxrss is the peak for the whole process so far, in kilobytes on Linux, hence /1024 for
    // MB. It includes everything that ran before.
    state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["pdf_MB"] = double(QFile(out).size()) / 1048576.0;
}

// One day's bundle: the six reports over a day's 1,000 transactions.
void BM_DayBundle(benchmark::State& state)
{
    Setup& s = setup();
    raz::ZAZAVizavidivav& a = raz::app();
    // Both times fall on day 50 after kFirstDay, the day whose 1,000 rows the bundle covers.
    a.setLastDateProcessed(QDateTime(kFirstDay.addDays(50), QTime(0, 0)));
    a.setNextDailyProcessingTime(QDateTime(kFirstDay.addDays(50), QTime(23, 0)));
    QStringList files;
    for (auto _ : state)
        files = raz::TBundleReports::MakeBundleReports(raz::company(), [](const QString&) {});
    qint64 bytes = 0;
    for (const QString& f : files)
        bytes += QFile(f).size();
    state.counters["files"] = double(files.size());
    state.counters["bytes"] = double(bytes);
    (void)s;
}

// Benchmarks run in registration order: the sqlite3 floor just before the export it is held
// against, and the PDF last so its peak memory covers all the others.
BENCHMARK(BM_SqliteCsvDebitSummary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportDebitSummary)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportTitle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportRegistration)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportTransactionCount)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportZurDealer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DayBundle)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // A platform set by the caller is kept; fonts need the GUI application created on the next
    // line.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
