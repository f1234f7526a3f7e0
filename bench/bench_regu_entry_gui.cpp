// Typing into the registration entry window with the shipped rule profile:
// each keystroke goes through the validated control, the engine's rules and
// the record, and what changed on the window is repainted. Reported: the
// median time from the key to the end of that repaint.
#include "bench_main.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/zazavizavidivav.h"
#include "data/dm_data_dictionary.h"
#include "data/field.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/transactions/frm_regu_entry.h"
#include "gui/transactions/transaction_module.h"
#include "host/host_link.h"
#include "host/host_link_settings.h"
#include "transactions/dm_process.h"
#include "validation/cdv_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

using namespace raz;

namespace {

// Built inside the benchmark function, not as a static, so its data lives only for that one run.
struct Root {
    QTemporaryDir dir;
    LogPrompt quiet{[](Prompt::Kind, const QString&) {}};
    Prompt* previous;
    std::unique_ptr<THostLink> link;
    // Declared after link, so it is destroyed before the link it was given.
    std::unique_ptr<TTransactionModule> module;

    Root() : previous(Prompt::install(&quiet))
    {
        ZAZAVizavidivav::create({dir.path(), QStringLiteral(RAZ_BIN_DIR "/raz")});
        startCore();
        const int id = TCompany::Add(QStringLiteral("ACME MOTORS"), QStringLiteral("ACME0001"), QStringLiteral("D1234"),
                                     QStringLiteral("C"));
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
        company().Load(id);
        // The host link logs into the temporary data root.
        link = std::make_unique<THostLink>(HostLinkSettings{}, dir.filePath(QStringLiteral("hostlink.log")));
        module = std::make_unique<TTransactionModule>(*link);
        // One registration B1 with PlateTagCode N is appended and posted, which LoadWorkList below
        // opens.
        TCDVTable& t = module->process().tblRegT();
        t.open();
        t.append();
        module->process().NewRegtRecord(QStringLiteral("B1"));
        t.fieldByName(QStringLiteral("PlateTagCode"))->setAsString(QStringLiteral("N"));
        t.post();
    }
    ~Root() { Prompt::install(previous); }
};

void TypingIntoTheRegistrationWindow(benchmark::State& state)
{
    Root root;
    TfrmReguEntry window;
    window.show();
    // Making the window active lets QTest key clicks reach the focused box.
    QApplication::setActiveWindow(&window);
    window.LoadWorkList(QStringList{QStringLiteral("B1=FALSE")});
    // Lets the window finish loading the work item before any keystroke is timed.
    QApplication::processEvents();
    // The boxes a clerk types most, in turn.
    const char* boxes[] = {"edtOwn1LastName", "edtOwnAddress1", "edtVehModel", "edtInsPolicy"};
    const char* pages[] = {"tsOwner", "tsOwner", "tsVehicle", "tsLien"};
    QList<qint64> samples;
    int n = 0;
    QLineEdit* box = nullptr;
    for (auto _ : state) {
        // Every 25 keystrokes the next box in the four is chosen: n = 25 gives box 1 and n = 100
        // returns to box 0, so 400 iterations give each box 100 keys. The page switch, focus and
        // clear happen before the clock starts.
        if (n % 25 == 0) {
            const int b = (n / 25) % 4;
            window.pages()->setCurrentWidget(window.control(QString::fromLatin1(pages[b])));
            box = window.control<QLineEdit>(QString::fromLatin1(boxes[b]));
            box->setFocus();
            box->clear();
            QApplication::processEvents();
        }
        // Letters cycle A to Z by n % 26.
        const QChar c = QChar(u'A' + n % 26);
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(box, c.toLatin1());
        // The repaint Qt queued for what the key changed, done now.
        QApplication::processEvents();
        const qint64 ns = clock.nsecsElapsed();
        samples << ns;
        // Reported through UseManualTime, so only key plus repaint counts and the box switching is
        // left out.
        state.SetIterationTime(double(ns) / 1e9);
        ++n;
    }
    std::sort(samples.begin(), samples.end());
    // With 400 sorted samples the median is index 200 and the 90th percentile index 360. An empty
    // run reports 0.
    state.counters["median_ms"] = samples.isEmpty() ? 0 : double(samples.at(samples.size() / 2)) / 1e6;
    state.counters["p90_ms"] = samples.isEmpty() ? 0 : double(samples.at(samples.size() * 9 / 10)) / 1e6;
}
BENCHMARK(TypingIntoTheRegistrationWindow)->UseManualTime()->Iterations(400)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Always offscreen, whatever platform the caller set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return raz::bench::runBenchmarks(argc, argv);
}
