#pragma once

#include "core/host/transmission_fixture.h"

#include "printing/evr_printer_setting.h"

#include <QDeadlineTimer>
#include <QThread>

namespace raz::test {

// The transmission fixture over a test host that also runs the certificate
// printer stand-in; the company's "Long Year" printer is that stand-in.
class PrintingTest : public TransmissionTest {
protected:
    static void SetUpTestSuite()
    {
        // No printer, as on a fresh machine or in CI: the CUPS library finds no
        // scheduler, so report documents are saved as PDF files, never printed.
        qputenv("CUPS_SERVER", QByteArray("/nonexistent/raz-test-cups.sock"));
        TestHostProcess::Options options = TestHostProcess::Options::quickSignOn();
        options.printer = true;
        s_host = new TestHostProcess(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"), options);
    }

    void SetUp() override
    {
        TransmissionTest::SetUp();
        host().setSetting(QStringLiteral("printer_status"), QStringLiteral("NNNNNNNN"));
        TEVRPrinterSetting::instance().select(TEVRPrinterSetting::LongYear).setPrinterName(host().printerAddress());
    }

    // The stand-in's jobs ("id, received, peer, bytes, labels" lines).
    QStringList jobs()
    {
        return QString::fromUtf8(host().run({QStringLiteral("printer"), QStringLiteral("jobs")}))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    int jobCount() { return int(jobs().size()); }
    // Waits (bounded) until the stand-in has stored more than `after` jobs:
    // it stores a job when the connection closes, a moment after the sender is done.
    int waitForJobs(int after, int atLeast = 1)
    {
        QDeadlineTimer deadline(10000);
        int n = jobCount();
        while (n < after + atLeast && !deadline.hasExpired()) {
            QThread::msleep(50);
            n = jobCount();
        }
        return n;
    }
    QString jobText(int id)
    {
        return QString::fromUtf8(host().run({QStringLiteral("printer"), QStringLiteral("show"), QString::number(id)}));
    }
};

} // namespace raz::test
