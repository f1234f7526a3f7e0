// Sending registrations to a real raz-testhost on loopback, end to end.
//
//   build/bin/bench_transmission_host --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
//
// Batch200: 200 ready registrations in the company's RegT table (a fresh data
// root made by the shipped dictionary) sent as one batch by TTransmission: the
// record exchange rules, the codec, the host link over TLS, the host's checks,
// fees and numbers, the reply parsed back and posted, status set.
// RawExchange200: the reference: the same 200 request texts, prebuilt, through
// the host link alone (host processing included, no client record handling).

#include "bench_main.h"
#include "app/clock.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "data/dm_data_dictionary.h"
#include "data/table.h"
#include "host/data_set_record.h"
#include "host/dm_host.h"
#include "host/host_link.h"
#include "host/parse.h"
#include "host/record_fields.h"
#include "host/transmission.h"
#include "support/app_root.h"
#include "support/test_host_process.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace raz;

// These credentials register the clerk on the test host and pre-authenticate the link, so both
// sides must use the same values.
const QString Cmf = QStringLiteral("DEMO01");
const QString User = QStringLiteral("BENCHER");
const QString Password = QStringLiteral("bench12");
// Registrations per batch, per iteration and for items processed.
constexpr int Batch = 200;

struct Session {
    // Builds the whole client: a test host with 1000 PBKDF2 iterations and the clerk, an
    // application root, core startup, a company whose CMF matches the host user, the COMPANY alias
    // and load, the user name, then a pre-authenticated host link, a TdmHost over it and the open
    // Regt table.
    Session()
    {
        test::TestHostProcess::Options options;
        options.settings.insert(QStringLiteral("pbkdf2_iterations"), QStringLiteral("1000"));
        hostProcess = std::make_unique<test::TestHostProcess>(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), options);
        hostProcess->addUser(Cmf, User, QStringLiteral("Bench Clerk"), Password);
        root = std::make_unique<test::AppRoot>();
        startCore();
        companyId = TCompany::Add(QStringLiteral("Demo Motors"), Cmf, QStringLiteral("D12345"), QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(companyId));
        company().Load(companyId);
        app().setUserName(User);
        link = std::make_unique<THostLink>(hostProcess->linkSettings(), root->file(QStringLiteral("LOGS/HostLink.log")));
        link->HlinkPreAuthenticate(Cmf, User, Password, THostLink::RegistryKey, QString());
        // TdmHost takes the link by reference; link is declared before host, so members are
        // destroyed host first, then link.
        host = std::make_unique<TdmHost>(*link, Cmf, QStringLiteral("RAZIN01000"));
        regt = std::make_unique<TTable>(QStringLiteral("dbCompany"), QStringLiteral("Regt"));
        regt->open();
    }

    // Appends `count` ready registrations; returns their control numbers.
    QStringList addBatch(int count)
    {
        QStringList controls;
        for (int i = 0; i < count; ++i) {
            // serial is incremented before use and never reset, so ids and control numbers never
            // repeat across calls: the first 200 are B0000001 to B0000200, the next call starts at
            // B0000201.
            const QString control = QStringLiteral("B%1").arg(++serial, 7, 10, QLatin1Char('0'));
            controls << control;
            regt->append();
            // Field and value pairs for one registration; NotaryDate is the day before
            // Clock::today().
            const QList<QPair<const char*, QVariant>> values = {
                {"Id", serial}, {"CompanyId", companyId}, {"StateCode", QStringLiteral("IN01")},
                {"CompanyCode", Cmf}, {"UserId", User}, {"TransType", QStringLiteral("REGT")}, {"Control", control},
                {"OwnNames", 1}, {"Own1FirstName", QStringLiteral("JANE")}, {"Own1LastName", QStringLiteral("DOE")},
                {"Own1Type", QStringLiteral("I")}, {"Own1Character", QStringLiteral("123456789")},
                {"OwnAddress1", QStringLiteral("100 N SENATE AVE")}, {"OwnCity", QStringLiteral("INDIANAPOLIS")},
                {"OwnState", QStringLiteral("IN")}, {"OwnZIP", QStringLiteral("46204")}, {"OwnCounty", QStringLiteral("49")},
                {"VehicleStatus", QStringLiteral("N")}, {"Cost", 25000.0}, {"NotaryDate", Clock::today().addDays(-1)},
                {"VehType", QStringLiteral("PA")}, {"VehMake", QStringLiteral("NISSAN")}, {"VehBody", QStringLiteral("4D")},
                {"VehYear", QStringLiteral("2018")}, {"VehVIN", QStringLiteral("1N4AL3AP3JC231456")},
                {"PlateTagCode", QStringLiteral("N")}, {"PrevVehGrossWeight", QStringLiteral("PAS")},
                {"RepDecal", 26000.0}, {"TransactionStatus", QStringLiteral("R")}, {"MOXL1", QStringLiteral("Ready to Send")},
            };
            // Each pair is written through recordfields::set and each record is posted on its own.
            for (const auto& v : values)
                recordfields::set(*regt, QString::fromLatin1(v.first), v.second);
            regt->post();
        }
        return controls;
    }

    // Declared in this order, destruction runs from regt back to hostProcess, so the table, host
    // and link go before the application root and the test host process.
    std::unique_ptr<test::TestHostProcess> hostProcess;
    std::unique_ptr<test::AppRoot> root;
    int companyId = 0;
    // Shared by both benchmarks, so records made for RawExchange200 do not collide with those of
    // Batch200.
    int serial = 0;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TdmHost> host;
    std::unique_ptr<TTable> regt;
};

Session& session()
{
    static Session s;
    return s;
}

void Batch200(benchmark::State& state)
{
    Session& s = session();
    UnattendedTransmissionDialogs dialogs;
    NoTransmissionPrinter printer;
    TTransmission transmission(*s.host, TransmissionSettings::fromApplication(), dialogs, printer);
    transmission.setRegistrations(s.regt.get());
    for (auto _ : state) {
        state.PauseTiming();
        // Records are added untimed; only SendRegistrations is measured.
        QStringList controls = s.addBatch(Batch);
        state.ResumeTiming();
        QStringList messages;
        // controls is read back after the call; any count other than 200 is reported as an error
        // carrying the messages joined by '|'.
        transmission.SendRegistrations(controls, messages);
        if (controls.size() != Batch)
            state.SkipWithError(("not all accepted: " + messages.join(QLatin1Char('|')).toStdString()).c_str());
    }
    state.SetItemsProcessed(state.iterations() * Batch);
}
// One iteration in real time, so time spent in the host process counts.
BENCHMARK(Batch200)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void RawExchange200(benchmark::State& state)
{
    Session& s = session();
    // The request texts the batch sends, built once from fresh records.
    QStringList texts;
    {
        // 200 further records are made only to build request texts; each is located by control
        // number so DataSetRecord reads that row.
        const QStringList controls = s.addBatch(Batch);
        TParse codec;
        for (const QString& c : controls) {
            s.regt->locate(QStringLiteral("Control"), {c});
            DataSetRecord record(*s.regt);
            texts << codec.buildFromRecord(record, 0);
        }
    }
    // One host session in transaction mode spans every exchange, opened before the loop and closed
    // after it.
    s.host->Open(Cmf, TdmHost::TransactionMode, User);
    for (auto _ : state) {
        for (const QString& t : texts) {
            // The buffer and length are fresh copies per send, so every exchange starts from the
            // prebuilt text; the length is cast to quint16, so a text must fit in 65535
            // characters.
            QString buffer = t;
            quint16 length = quint16(t.size());
            s.link->HlinkMoxHostSendRcv(buffer, length, Cmf, TdmHost::Terminal);
        }
    }
    s.host->Close();
    state.SetItemsProcessed(state.iterations() * Batch);
}
BENCHMARK(RawExchange200)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return raz::bench::runQuietCoreBenchmarks(argc, argv);
}
