// Web-service gateway calls against a real raz-testhost on loopback.
//
//   build/bin/bench_host_gateway
//
// WebVinExplosion: one VIN explosion by the web-backed decoder (TMoxVINExplosion:
// token check, Vintelligence request, the host's vPIC decode), over 200 VINs of
// bench/data/vins_1000.txt, per VIN.
// LocalVinExplosion: the same VINs by the local decoder in this process (the reference).
// NmvtisReport: one NMVTIS request whose answer is a rendered PDF report.

#include "bench_main.h"
#include "host/cache_values.h"
#include "host/gateway.h"
#include "host/host_link.h"
#include "host/nmvtis_params.h"
#include "support/test_host_process.h"
#include "vin/mox_vin_explosion.h"
#include "vin/vin_explosion.h"
#include "vin/vpic_location.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace raz;
using raz::test::TestHostProcess;

const QString Cmf = QStringLiteral("DEMO01");
const QString User = QStringLiteral("CLERK1");
const QString Password = QStringLiteral("train1");

QStringList benchVins()
{
    QFile f(QStringLiteral(RAZ_SOURCE_DIR "/bench/data/vins_1000.txt"));
    QStringList vins;
    if (f.open(QIODevice::ReadOnly)) {
        while (!f.atEnd() && vins.size() < 200)
            vins << QString::fromLatin1(f.readLine()).trimmed();
    }
    return vins;
}

struct Host {
    Host()
    {
        host = std::make_unique<TestHostProcess>(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), TestHostProcess::Options{});
        link = std::make_unique<THostLink>(host->linkSettings(), logs.filePath(QStringLiteral("HostLink.log")));
        signedOn = link->HlinkPreAuthenticate(Cmf, User, Password, THostLink::RegistryKey, QStringLiteral("RAZIN01000"));
        TCacheValues::instance().signOn(QStringLiteral("IN"), Cmf, 1800, Password, THostLink::RegistryKey, User,
                                        QStringLiteral("RAZIN01000"));
        gateway = std::make_unique<TGateway>(*link, GatewaySettings(), logs.filePath(QStringLiteral("HostLink.log")));
    }
    QTemporaryDir logs;
    std::unique_ptr<TestHostProcess> host;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TGateway> gateway;
    bool signedOn = false;
};

Host& host()
{
    static Host h;
    return h;
}

void WebVinExplosion(benchmark::State& state)
{
    if (!host().signedOn) {
        state.SkipWithError("sign-on refused");
        return;
    }
    TMoxVINExplosion web(*host().gateway);
    const QStringList vins = benchVins();
    web.explode(vins.first()); // the host opens its decoder
    for (auto _ : state) {
        for (const QString& vin : vins)
            benchmark::DoNotOptimize(web.explode(vin));
    }
    state.SetItemsProcessed(state.iterations() * vins.size());
}
BENCHMARK(WebVinExplosion)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void LocalVinExplosion(benchmark::State& state)
{
    TVINExplosion local(VpicLocation::databasePath());
    const QStringList vins = benchVins();
    for (const QString& vin : vins)
        local.setVIN(vin); // warm caches, as the host's decoder is after the first pass
    for (auto _ : state) {
        for (const QString& vin : vins)
            local.setVIN(vin);
    }
    state.SetItemsProcessed(state.iterations() * vins.size());
}
BENCHMARK(LocalVinExplosion)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void NmvtisReport(benchmark::State& state)
{
    if (!host().signedOn) {
        state.SkipWithError("sign-on refused");
        return;
    }
    QTemporaryDir folder;
    for (auto _ : state) {
        TNMVTISParams p(folder.path());
        host().gateway->fillNMVTIS(p);
        p.VIN = QStringLiteral("2GNFLHE31F6290159");
        if (!host().gateway->NMVTIS(p) || !p.ReportReady())
            state.SkipWithError(p.Message.toStdString().c_str());
    }
}
BENCHMARK(NmvtisReport)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the gateway waits in local event loops
    return raz::bench::runBenchmarks(argc, argv);
}
