#pragma once

#include "imaging/sane_option_plan.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>

namespace raz {

// A scanning device as SANE names it.
struct SaneDevice {
    QString name;   // what "NAME" of the scanner settings holds ("test:0", "epjitsu:libusb:001:004")
    QString vendor;
    QString model;
    QString type;
    QString label() const;
};

// One open SANE device: its options, and pages read from it.
//
// SANE is started once per process. The device list is asked for once and
// kept (asking can take seconds while backends probe the buses); refresh asks
// again. A scanner is used by one thread at a time; cancel() may come from
// another thread and ends the page being read.
class TSaneScanner {
public:
    static QList<SaneDevice> devices(bool refresh = false);

    TSaneScanner() = default;
    ~TSaneScanner();
    TSaneScanner(const TSaneScanner&) = delete;
    TSaneScanner& operator=(const TSaneScanner&) = delete;

    // Throws RazError with SANE's reason when the device cannot be opened.
    void open(const QString& deviceName);
    void close();
    bool isOpen() const { return m_handle != nullptr; }

    // The device's options as they stand now (their active state changes
    // with the mode and source).
    QList<SaneOptionInfo> options() const;
    QVariant value(const QString& name) const;
    // Sets options in order; returns what the device refused (by name and reason).
    QStringList apply(const QList<SaneOptionValue>& values);

    struct Result {
        int pages = 0;
        bool cancelled = false;
        QString error; // empty: ended normally (one flatbed page, or an empty feeder)
    };
    // Reads pages: from a feeder until it is empty or maxPages were read
    // (0: no limit), else one. onPage gets each page (returning false stops);
    // progress gets the page number and the share of it read (0-100).
    Result acquire(bool feeder, int maxPages, const std::function<bool(const QImage&)>& onPage,
                   const std::function<void(int page, int percent)>& progress = {});
    void cancel();

private:
    enum class Read { Page, NoMoreDocuments, Cancelled, Failed };
    Read readPage(QImage& image, QString& error, int page, const std::function<void(int, int)>& progress);
    int optionIndex(const QString& name) const;

    void* m_handle = nullptr;
    std::atomic_bool m_cancelled{false};
};

} // namespace raz
