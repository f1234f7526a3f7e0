// Document imaging: scanning from SANE's test backend, and saving pages to the
// test host's document service.
//
//   build/bin/bench_imaging_host --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// AcquireLetter300: one letter page (215.9 x 279.4 mm) at 300 dpi, grayscale,
// from the test device (grid picture), encoded as PNG, and its thumbnail.
// ScanimageLetter300: the same page with SANE's own scanimage (a process, PNG
// out), the reference for the acquisition. FeederBatch10: the test device's
// feeder emptied (10 sheets) at the default settings (grayscale, 200 dpi,
// blank pages dropped). SaveTenPages: ten such pages saved as the documents
// page saves them: PNG files written, sent as Base64 (operations 3 and 2), the
// image identifiers and bundle stored. ScanOnly, PngOnly and ThumbOnly split
// AcquireLetter300 into its parts.

#include "bench_main.h"

#include "app/clock.h"
#include "host/cache_values.h"
#include "host/gateway.h"
#include "host/host_link.h"
#include "imaging/doc_image_service.h"
#include "imaging/doc_imaging.h"
#include "imaging/doc_page_list.h"
#include "imaging/doc_scanner.h"
#include "support/sane_test_backend.h"
#include "support/temp_root.h"
#include "support/test_host_process.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace raz;

// Every scanning benchmark calls this before it scans, so the per-process test backend is set up
// first. ScanimageLetter300 also uses its path as SANE_CONFIG_DIR.
const raz::test::SaneTestBackend& backend()
{
    return raz::test::SaneTestBackend::forThisProcess();
}

// Device test:0 at 300 dpi with blank deletion off, so a page is kept even if it would be judged
// blank.
ScanSettings letter300()
{
    ScanSettings s;
    s.name = QStringLiteral("test:0");
    s.resolution = QStringLiteral("300");
    s.deleteBlank = false;
    return s;
}

void AcquireLetter300(benchmark::State& state)
{
    backend();
    TDocScanner scanner;
    for (auto _ : state) {
        // Asks for one page. Anything other than exactly one page ends the benchmark with the
        // batch's error.
        const TDocScanner::Batch batch = scanner.scan(QStringLiteral("test:0"), letter300(), 1);
        if (batch.pages.size() != 1) {
            state.SkipWithError(qPrintable(batch.error));
            return;
        }
        // The PNG is written into memory through a QBuffer, so no disk time is included.
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        batch.pages.first().save(&out, "PNG");
        const QImage thumbnail = pageThumbnail(batch.pages.first(), QSize(96, 124));
        benchmark::DoNotOptimize(thumbnail.width());
        // Overwritten each iteration, so the reported size is that of the last page.
        state.counters["png_kB"] = double(png.size()) / 1024.0;
    }
}
BENCHMARK(AcquireLetter300)->Unit(benchmark::kMillisecond)->UseRealTime();

void ScanimageLetter300(benchmark::State& state)
{
    const raz::test::TempRoot dir;
    const QString out = dir.file(QStringLiteral("page.png"));
    for (auto _ : state) {
        // A new scanimage process is started each iteration, so process start-up is part of the
        // time.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points scanimage at the same SANE configuration as this process, so it reaches the same
        // test device.
        env.insert(QStringLiteral("SANE_CONFIG_DIR"), backend().path());
        p.setProcessEnvironment(env);
        // Gray at 8 bits and 300 dpi over a 215.9 by 279.4 mm area from the top-left corner,
        // written as PNG to the same file each time.
        p.start(QStringLiteral("scanimage"),
                {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--mode"), QStringLiteral("Gray"),
                 QStringLiteral("--depth"), QStringLiteral("8"), QStringLiteral("--resolution"), QStringLiteral("300"),
                 QStringLiteral("-l"), QStringLiteral("0"), QStringLiteral("-t"), QStringLiteral("0"), QStringLiteral("-x"),
                 QStringLiteral("215.9"), QStringLiteral("-y"), QStringLiteral("279.4"), QStringLiteral("--format=png"),
                 QStringLiteral("-o"), out});
        // A run longer than 60 seconds or a non-zero exit code skips the benchmark.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("scanimage failed");
            return;
        }
    }
}
BENCHMARK(ScanimageLetter300)->Unit(benchmark::kMillisecond)->UseRealTime();

void FeederBatch10(benchmark::State& state)
{
    backend();
    // Only the device name is set. Every other setting stays at its default, and no page count is
    // passed to scan.
    ScanSettings s;
    s.name = QStringLiteral("test:0");
    TDocScanner scanner;
    for (auto _ : state) {
        const TDocScanner::Batch batch = scanner.scan(s.name, s);
        // Exactly ten pages are expected, so any default that drops or adds pages makes the
        // benchmark skip.
        if (batch.pages.size() != 10) {
            state.SkipWithError("the feeder did not give ten pages");
            return;
        }
    }
}
BENCHMARK(FeederBatch10)->Unit(benchmark::kMillisecond)->UseRealTime();

// A signed-on clerk of the test host with the gateway and the service over it.
struct HostSession {
    // Starts the test host with quick sign-on, adds the clerk, signs the link on and records the
    // result in ok. It then fills the value cache with the same credentials and builds the gateway
    // over the link and the service over the gateway.
    HostSession()
        : host(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), raz::test::TestHostProcess::Options::quickSignOn())
    {
        host.addUser(QStringLiteral("DEMO01"), QStringLiteral("BENCH1"), QStringLiteral("Bench"), QStringLiteral("pass123"));
        link = std::make_unique<THostLink>(host.linkSettings(), root.file(QStringLiteral("HostLink.log")));
        ok = link->HlinkPreAuthenticate(QStringLiteral("DEMO01"), QStringLiteral("BENCH1"), QStringLiteral("pass123"),
                                        THostLink::RegistryKey, QStringLiteral("RAZIN01000"));
        TCacheValues::instance().signOn(QStringLiteral("IN"), QStringLiteral("DEMO01"), 1800, QStringLiteral("pass123"),
                                        THostLink::RegistryKey, QStringLiteral("BENCH1"), QStringLiteral("RAZIN01000"));
        gateway = std::make_unique<TGateway>(*link, GatewaySettings(), root.file(QStringLiteral("HostLink.log")));
        service = std::make_unique<TDocImageService>(*gateway);
    }
    // Declared first, so the service, gateway and link are destroyed before the temporary root and
    // the host process.
    raz::test::TestHostProcess host;
    raz::test::TempRoot root;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TGateway> gateway;
    std::unique_ptr<TDocImageService> service;
    bool ok = false;
};

// The session is built for each benchmark run rather than shared. The pages are scanned and coded
// once before the loop, so only Save and the size count are timed.
void SaveTenPages(benchmark::State& state)
{
    HostSession session;
    if (!session.ok) {
        state.SkipWithError("no sign-on");
        return;
    }
    backend();
    ScanSettings s;
    s.name = QStringLiteral("test:0");
    TDocScanner scanner;
    const QList<QImage> pages = scanner.scan(s.name, s).pages;
    TDocImaging docs(session.service.get(), session.root.path(), QStringLiteral("DEMO01"));
    // Saving needs both ten scanned pages and a bundle loaded for BENCH1.
    if (pages.size() != 10 || !docs.LoadDocuments(QStringLiteral("BENCH1"))) {
        state.SkipWithError("no pages or no bundle");
        return;
    }
    docs.addImages(pages);
    // Selects each page in turn and calls chooseCode while that page is selected.
    for (int i = 0; i < docs.pages().count(); ++i) {
        docs.pages().select(i);
        docs.chooseCode(QStringLiteral("MISC1"));
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        if (docs.Save() != TDocImaging::SaveResult::Saved) {
            state.SkipWithError("not saved");
            return;
        }
        // Reset each iteration, so the counter reports the files of the last save rather than a
        // running total.
        bytes = 0;
        // Sums the sizes of the files in ImageData/BENCH1 under the session root.
        for (const QString& f : QDir(session.root.file(QStringLiteral("ImageData/BENCH1"))).entryList(QDir::Files))
            bytes += QFileInfo(session.root.file(QStringLiteral("ImageData/BENCH1/") + f)).size();
    }
    state.counters["files_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(SaveTenPages)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace


namespace {
// Times the scan alone, the first part of AcquireLetter300.
void ScanOnlyLetter300(benchmark::State& state)
{
    backend();
    TDocScanner scanner;
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.scan(QStringLiteral("test:0"), letter300(), 1).pages.size());
}
BENCHMARK(ScanOnlyLetter300)->Unit(benchmark::kMillisecond)->UseRealTime();
void PngOnlyLetter300(benchmark::State& state)
{
    backend();
    TDocScanner scanner;
    // value(0) gives a null image when the scan returns no page. The scan happens once, so only
    // encoding is timed.
    const QImage page = scanner.scan(QStringLiteral("test:0"), letter300(), 1).pages.value(0);
    for (auto _ : state) {
        QByteArray png;
        QBuffer out(&png);
        out.open(QIODevice::WriteOnly);
        page.save(&out, "PNG");
    }
}
BENCHMARK(PngOnlyLetter300)->Unit(benchmark::kMillisecond)->UseRealTime();
void ThumbOnlyLetter300(benchmark::State& state)
{
    backend();
    TDocScanner scanner;
    // Scanned once outside the loop, so only scaling the thumbnail to 96 by 124 is timed.
    const QImage page = scanner.scan(QStringLiteral("test:0"), letter300(), 1).pages.value(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(pageThumbnail(page, QSize(96, 124)).width());
}
BENCHMARK(ThumbOnlyLetter300)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace

int main(int argc, char** argv)
{
    // No QCoreApplication is made here; argc and argv go straight to runQuietCoreBenchmarks.
    return raz::bench::runQuietCoreBenchmarks(argc, argv);
}
