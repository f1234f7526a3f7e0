// Printing the registration certificate and the report documents.
//
//   build/bin/bench_printing_host --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//
// CertificateFill: the shipped long-year template (about 5 KB, 54 placeholder
// words, 70 occurrences) filled from a registration's values in memory.
// CertificateJob: the whole job of one registration against the test host's
// certificate printer stand-in on loopback: the record read from the
// company's RegT table, the template read from the tables folder and filled,
// connect, send, disconnect.
// DocumentToPdf: one title application (code 35) as a clerk on a machine
// without a printer gets it from the list's Print menu: the record and
// company rows read, the layout loaded and drawn, the PDF written into the
// company's Printer folder (the reports printer looked up in CUPS first).

#include "bench_main.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "data/dm_data_dictionary.h"
#include "data/table.h"
#include "host/record_fields.h"
#include "printing/certificate_fill.h"
#include "printing/certificate_job.h"
#include "printing/document_printer.h"
#include "printing/evr_printer_setting.h"
#include "support/app_root.h"
#include "support/sample_certificate_record.h"
#include "support/test_host_process.h"

#include <QGuiApplication>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace raz;

// The sample registration with two host messages, one a savings message.
CertificateRecord registration()
{
    CertificateRecord r = test::sampleCertificateRecord();
    r.set(QStringLiteral("TradeMake"), QStringLiteral("**"));
    r.set(QStringLiteral("Msg1"), QStringLiteral("0001X NOTHING"));
    r.set(QStringLiteral("Msg2"), QStringLiteral("0002D YOU SAVED $12.00"));
    return r;
}

void CertificateFill(benchmark::State& state)
{
    QFile f(QStringLiteral(RAZ_SOURCE_DIR "/data/tbls/INBMVOTCDPL-09N.zpp"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no template");
        return;
    }
    const QString text = QString::fromUtf8(f.readAll());
    const CertificateRecord record = registration();
    for (auto _ : state)
        benchmark::DoNotOptimize(CertificateFill::fill(text, record));
}
BENCHMARK(CertificateFill)->Unit(benchmark::kMicrosecond);

struct Session {
    Session()
    {
        test::TestHostProcess::Options options;
        options.demo = false;
        options.printer = true;
        host = std::make_unique<test::TestHostProcess>(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), options);
        root = std::make_unique<test::AppRoot>();
        startCore();
        const int id = TCompany::Add(QStringLiteral("Demo Motors"), QStringLiteral("DEMO01"), QStringLiteral("D12345"),
                                     QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        company().Load(id);
        TEVRPrinterSetting::instance().select(TEVRPrinterSetting::LongYear).setPrinterName(host->printerAddress());
        TTable regt(QStringLiteral("dbCompany"), QStringLiteral("Regt"));
        regt.open();
        regt.append();
        const QList<QPair<const char*, QVariant>> values = {
            {"Id", 1}, {"CompanyId", id}, {"Control", QStringLiteral("BENCH1")}, {"Plate", QStringLiteral("ABC123")},
            {"PlateExpDate", QDate(2010, 3, 31)}, {"VehVIN", QStringLiteral("1N4AL3AP3JC231456")},
            {"VehYear", QStringLiteral("2018")}, {"VehMake", QStringLiteral("NISSAN")}, {"LeaseName", QStringLiteral("JANE DOE")},
            {"OwnAddress1", QStringLiteral("100 N SENATE AVE")}, {"OwnCity", QStringLiteral("INDIANAPOLIS")},
            {"OwnState", QStringLiteral("IN")}, {"OwnZIP", QStringLiteral("462041234")}, {"TradeModel", 135.1},
            {"TransactionStatus", QStringLiteral("T")}, {"PlateTagCode", QStringLiteral("N")},
        };
        for (const auto& v : values)
            recordfields::set(regt, QString::fromLatin1(v.first), v.second);
        regt.post();
    }
    std::unique_ptr<test::TestHostProcess> host;
    std::unique_ptr<test::AppRoot> root;
};

// One session for the program: a test host and a data root.
Session& session()
{
    static Session s;
    return s;
}

void CertificateJob(benchmark::State& state)
{
    session();
    for (auto _ : state) {
        if (TCertificateJob::run(QStringLiteral("Regt.Db"), QStringLiteral("BENCH1")) != TCertificateJob::Result::Printed)
            state.SkipWithError("the certificate did not print");
    }
}
BENCHMARK(CertificateJob)->UseRealTime()->Unit(benchmark::kMillisecond);

void DocumentToPdf(benchmark::State& state)
{
    qputenv("CUPS_SERVER", QByteArray("/nonexistent/raz-bench-cups.sock")); // no printer: the PDF fallback
    session();
    TDocumentPrinter documents;
    for (auto _ : state) {
        documents.PrintDocuments(QStringLiteral("Regt.Db"), 35, {QStringLiteral("BENCH1")});
        if (documents.takeWrittenFiles().size() != 1)
            state.SkipWithError("no PDF written");
    }
}
BENCHMARK(DocumentToPdf)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The documents are drawn with fonts, which need the GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    LogPrompt quiet([](Prompt::Kind, const QString&) {});
    ScopedPrompt scope(&quiet);
    return raz::bench::runBenchmarks(argc, argv);
}
