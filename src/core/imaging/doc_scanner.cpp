/*
 * Finds the configured scanner among the connected devices and runs a scan on it, turning the
 * settings into device options with SanePlan and leaving out blank pages with BlankPage.
 * TDocScanner::scan blocks; cancel, called from another thread, reaches the running TSaneScanner
 * through m_running under m_lock, and a cancel arriving before the scanner is registered is kept
 * in m_cancelled until reset. TScanJob runs scan on a QThread of its own and hands the Batch back
 * on the object's own thread.
 */
#include "imaging/doc_scanner.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "imaging/blank_page.h"
#include "imaging/sane_option_plan.h"

#include <QThread>

namespace raz {

namespace {
bool connected(const QString& name)
{
    // An empty name never matches a device.
    if (name.isEmpty())
        return false;
    for (const SaneDevice& d : TSaneScanner::devices())
        if (d.name == name)
            return true;
    return false;
}
} // namespace

QString TDocScanner::chooseDevice(ScanSettings& settings, const std::function<std::optional<ScanSettings>()>& openOptions)
{
    if (TSaneScanner::devices().isEmpty()) {
        Prompt::current().error(NoDeviceText);
        return {};
    }
    // A connected device is returned at once, with no message.
    if (connected(settings.name))
        return settings.name;
    Prompt::current().information(DifferentText);
    if (openOptions) {
        // openOptions may replace the caller's settings; the name is then looked up again.
        if (const std::optional<ScanSettings> updated = openOptions())
            settings = *updated;
    }
    if (connected(settings.name))
        return settings.name;
    Prompt::current().error(NoDeviceText);
    return {};
}

TDocScanner::Batch TDocScanner::scan(const QString& device, const ScanSettings& settings, int maxPages,
                                     const std::function<void(int, int)>& progress, const QList<SaneOptionValue>& extra)
{
    Batch batch;
    TSaneScanner scanner;
    try {
        scanner.open(device);
    } catch (const RazError& e) {
        batch.error = e.text();
        return batch;
    }
    {
        QMutexLocker lock(&m_lock);
        // Checked under the lock cancel takes, so a cancel made before this point ends the scan
        // here, and one made after reaches the scanner through m_running.
        if (m_cancelled) {
            batch.cancelled = true;
            return batch;
        }
        m_running = &scanner;
    }
    const SanePlan plan = SanePlan::make(settings, scanner.options());
    batch.refused = scanner.apply(plan.values);
    // extra is applied after the plan's values, so it overrides them; refusals from both are kept.
    if (!extra.isEmpty())
        batch.refused += scanner.apply(extra);
    batch.resolution = plan.resolution;
    const TSaneScanner::Result r = scanner.acquire(
        plan.feeder, maxPages,
        [&](const QImage& page) {
            // Blank pages are counted rather than kept only when the settings ask for it.
            if (settings.deleteBlank && BlankPage::isBlank(page))
                ++batch.dropped;
            else
                batch.pages.append(page);
            return true;
        },
        progress);
    {
        QMutexLocker lock(&m_lock);
        // Cleared before scanner leaves scope, so cancel never calls a destroyed scanner.
        m_running = nullptr;
    }
    batch.cancelled = r.cancelled;
    // An emptied feeder after some pages is the normal end of a batch.
    batch.error = r.error;
    return batch;
}

void TDocScanner::cancel()
{
    QMutexLocker lock(&m_lock);
    m_cancelled = true;
    if (m_running)
        m_running->cancel();
}

void TDocScanner::reset()
{
    QMutexLocker lock(&m_lock);
    m_cancelled = false;
}

TScanJob::TScanJob(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<raz::TDocScanner::Batch>();
}

TScanJob::~TScanJob()
{
    if (m_thread) {
        // Cancelling and waiting stops the thread from using m_scanner after this object is gone.
        m_scanner.cancel();
        m_thread->wait();
        delete m_thread;
    }
}

void TScanJob::start(const QString& device, const ScanSettings& settings, int maxPages, const QList<SaneOptionValue>& extra)
{
    // A second start while a scan runs is ignored.
    if (m_thread)
        return;
    m_scanner.reset();
    // The lambda copies device, settings and extra, so the caller's objects need not outlive the
    // scan; progress is emitted from the worker thread.
    m_thread = QThread::create([this, device, settings, maxPages, extra] {
        TDocScanner::Batch batch = m_scanner.scan(
            device, settings, maxPages, [this](int page, int percent) { Q_EMIT progress(page, percent); }, extra);
        QMetaObject::invokeMethod(
            this,
            [this, batch] {
                // Runs on this object's thread after scan returned; waiting and deleting first
                // makes running() false when finished is emitted, so a handler can start again.
                if (m_thread) {
                    m_thread->wait();
                    delete m_thread;
                    m_thread = nullptr;
                }
                Q_EMIT finished(batch);
            },
            Qt::QueuedConnection);
    });
    m_thread->start();
}

void TScanJob::cancel()
{
    m_scanner.cancel();
}

} // namespace raz
