#pragma once

#include "imaging/sane_scanner.h"
#include "imaging/scan_settings.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace raz {

// A scan with the station's settings: the device they name, its options set
// from them, pages read until the feeder is empty, blank pages dropped.
class TDocScanner {
public:
    static inline const QString NoDeviceText = QStringLiteral("No scanning device connected");
    static inline const QString DifferentText =
        QStringLiteral("Scanner settings are different than connected scanner.\nPlease update scanner options");

    // The device the settings name among those connected. When it is not
    // there, says so and lets the user update the options (openOptions gives
    // the settings saved, or nothing when the user gave up), then looks again.
    // Returns the device name, or empty after saying "No scanning device connected".
    static QString chooseDevice(ScanSettings& settings, const std::function<std::optional<ScanSettings>()>& openOptions);

    struct Batch {
        QList<QImage> pages;
        int dropped = 0;     // blank pages left out
        int resolution = 0;  // dpi the device was set to
        bool cancelled = false;
        QString error;       // empty: the batch ended normally
        QStringList refused; // options the device did not take
    };
    // Scans (blocking: run it off the user-interface thread). maxPages 0: all
    // the feeder holds. progress gets the page and the share read of it.
    // extra: values chosen in the scanner's own options dialog, set after
    // those the settings give.
    Batch scan(const QString& device, const ScanSettings& settings, int maxPages = 0,
               const std::function<void(int page, int percent)>& progress = {},
               const QList<SaneOptionValue>& extra = {});
    // Ends a scan running in another thread.
    void cancel();
    // Forgets an earlier cancel (before the next scan).
    void reset();

private:
    QMutex m_lock;
    TSaneScanner* m_running = nullptr;
    bool m_cancelled = false;
};

// A scan on a thread of its own, for windows: progress and the end come as
// queued signals. Delete it only after finished (or let its parent do so).
class TScanJob : public QObject {
    Q_OBJECT
public:
    explicit TScanJob(QObject* parent = nullptr);
    ~TScanJob() override;

    void start(const QString& device, const ScanSettings& settings, int maxPages = 0,
               const QList<SaneOptionValue>& extra = {});
    void cancel();
    bool running() const { return m_thread != nullptr; }

Q_SIGNALS:
    void progress(int page, int percent);
    void finished(const raz::TDocScanner::Batch& batch);

private:
    TDocScanner m_scanner;
    QThread* m_thread = nullptr;
};

} // namespace raz

Q_DECLARE_METATYPE(raz::TDocScanner::Batch)
