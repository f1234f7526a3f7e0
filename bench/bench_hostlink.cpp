// Host-link round trips against a real raz-testhost on loopback.
//
//   build/bin/bench_hostlink
//
// SignOn/<iterations>: one sign-on (TLS connection kept alive, PBKDF2-SHA256 at the
// given cost on the host), median of single round trips.
// SequentialCalls: 1,000 host-link calls one after the other (token checks and
// ticket requests, each a host store read or write), per batch.
// Pbkdf2Reference/100000: the password hash alone, the floor under SignOn/100000.

#include "bench_main.h"
#include "host/host_link.h"
#include "support/test_host_process.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <openssl/evp.h>

namespace {

using raz::THostLink;
using raz::test::TestHostProcess;

const QString Cmf = QStringLiteral("BENCH1");
const QString User = QStringLiteral("BENCHER");
const QString Password = QStringLiteral("bench12");

struct Host {
    Host()
    {
        host = std::make_unique<TestHostProcess>(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), TestHostProcess::Options{});
        host->addUser(Cmf, User, QStringLiteral("Bench Clerk"), Password);
    }
    std::unique_ptr<THostLink> link()
    {
        return std::make_unique<THostLink>(host->linkSettings(), logs.filePath(QStringLiteral("HostLink.log")));
    }
    std::unique_ptr<TestHostProcess> host;
    QTemporaryDir logs;
};

Host& host()
{
    static Host h;
    return h;
}

void SignOn(benchmark::State& state)
{
    host().host->setSetting(QStringLiteral("pbkdf2_iterations"), QString::number(state.range(0)));
    auto link = host().link();
    // The first sign-on at a new cost re-hashes the password and opens the connection.
    link->HlinkPreAuthenticate(Cmf, User, Password, THostLink::RegistryKey, QString());
    for (auto _ : state) {
        if (!link->HlinkPreAuthenticate(Cmf, User, Password, THostLink::RegistryKey, QString()))
            state.SkipWithError(link->lastMessage().toStdString().c_str());
    }
}
BENCHMARK(SignOn)
    ->Arg(100000)
    ->Arg(1000)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The reference for SignOn: the password hash alone, in this process.
void Pbkdf2Reference(benchmark::State& state)
{
    unsigned char out[32];
    const unsigned char salt[16] = {};
    for (auto _ : state)
        PKCS5_PBKDF2_HMAC("bench12", 7, salt, sizeof salt, static_cast<int>(state.range(0)), EVP_sha256(), sizeof out, out);
}
BENCHMARK(Pbkdf2Reference)
    ->Arg(100000)
    ->Iterations(1)
    ->Repetitions(30)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void SequentialCalls(benchmark::State& state)
{
    auto link = host().link();
    if (!link->HlinkPreAuthenticate(Cmf, User, Password, THostLink::RegistryKey, QString()))
        state.SkipWithError("sign-on refused");
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            benchmark::DoNotOptimize(link->HlinkGetToken(Cmf, QString(), User));
            benchmark::DoNotOptimize(link->HlinkGetTicket(QStringLiteral("POLK")));
        }
    }
    state.counters["calls"] = 1000;
}
BENCHMARK(SequentialCalls)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the host link waits in local event loops
    return raz::bench::runBenchmarks(argc, argv);
}
