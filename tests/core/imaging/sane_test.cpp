/*
 * Tests how SanePlan maps ScanSettings onto the SANE options a device reports, using three
 * hand-built option lists. It also tests which choices the options window may offer for each
 * device. The SaneScan fixture loads the SANE test backend for the whole process, so TSaneScanner,
 * TDocScanner and TScanJob scan real pages. The tests cover device listing, batch size and format,
 * cancelling from the progress report and choosing another device when the saved one is gone.
 */
#include "imaging/doc_scanner.h"
#include "imaging/sane_option_plan.h"
#include "imaging/sane_scanner.h"
#include "support/sane_test_backend.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"

#include <QImageReader>
#include <QTest>
#include <gtest/gtest.h>

namespace raz::test {
namespace {

using T = SaneOptionInfo::Type;
using C = SaneOptionInfo::Constraint;
using U = SaneOptionInfo::Unit;

SaneOptionInfo strings(const char* name, QStringList values)
{
    SaneOptionInfo o;
    o.name = QLatin1String(name);
    o.type = T::String;
    o.constraint = C::StringList;
    o.strings = std::move(values);
    return o;
}
SaneOptionInfo range(const char* name, T type, U unit, double min, double max)
{
    SaneOptionInfo o;
    o.name = QLatin1String(name);
    o.type = type;
    o.unit = unit;
    o.constraint = C::Range;
    o.min = min;
    o.max = max;
    // A step of 1 lets any value in the range be used, so results come only from clamping.
    o.quant = 1;
    return o;
}
SaneOptionInfo words(const char* name, QList<double> values)
{
    SaneOptionInfo o;
    o.name = QLatin1String(name);
    o.type = T::Int;
    o.constraint = C::WordList;
    o.words = std::move(values);
    return o;
}

// A sheet-fed office scanner: line art, gray, colour; flatbed, feeder, duplex.
QList<SaneOptionInfo> officeScanner()
{
    // Letter is 215.9 × 279.4 mm, within this device's 215.9 × 355.6 mm area. Its resolution is a
    // fixed list of values, not a range.
    return {strings("mode", {"Lineart", "Gray", "Color"}),
            strings("source", {"Flatbed", "ADF Front", "ADF Duplex"}),
            words("resolution", {75, 150, 200, 240, 300, 600}),
            range("tl-x", T::Fixed, U::Mm, 0, 215.9), range("tl-y", T::Fixed, U::Mm, 0, 355.6),
            range("br-x", T::Fixed, U::Mm, 0, 215.9), range("br-y", T::Fixed, U::Mm, 0, 355.6)};
}
// SANE's test device: gray with a depth option, flatbed or feeder, a 1-1200 dpi range.
QList<SaneOptionInfo> testDevice()
{
    // This device has no Lineart mode and no duplex source; a depth option takes their place for
    // black and white.
    return {strings("mode", {"Gray", "Color"}), words("depth", {1, 8, 16}),
            range("resolution", T::Fixed, U::Dpi, 1, 1200),
            strings("source", {"Flatbed", "Automatic Document Feeder"}),
            range("br-x", T::Fixed, U::Mm, 0, 200), range("br-y", T::Fixed, U::Mm, 0, 200)};
}
// A small flatbed that only knows 100-250 dpi in steps of 1, integer area.
QList<SaneOptionInfo> smallFlatbed()
{
    // Integer-typed options, so the plan's area and resolution come out as whole numbers.
    return {strings("mode", {"Binary", "Gray"}), range("resolution", T::Int, U::Dpi, 100, 250),
            range("br-x", T::Int, U::Mm, 0, 210), range("br-y", T::Int, U::Mm, 0, 297)};
}

// pixel 0 is black and white and 1 is gray, as the cases below use them.
ScanSettings settings(int pixel, const char* dpi, bool duplex)
{
    ScanSettings s;
    s.pixelType = pixel;
    s.resolution = QLatin1String(dpi);
    s.duplex = duplex;
    return s;
}

TEST(SaneOptions, SettingsMapOntoTheDevicesOptions)
{
    using V = QList<SaneOptionValue>;
    const auto v = [](const char* n, QVariant value) { return SaneOptionValue{QLatin1String(n), std::move(value)}; };
    struct Case {
        const char* what;
        QList<SaneOptionInfo> device;
        ScanSettings settings;
        V expected;
        bool feeder;
        bool duplex;
    };
    // Values come in the order source, mode, depth, resolution, then scan area. The area clamps
    // letter size to the device: 215.9 × 279.4 mm for the office scanner and 200 × 200 for the
    // test device. The small flatbed gets 210 × 279, its width limit and the height cut to a whole
    // millimetre. Resolutions are held to 200-300 and then to the nearest value the device has;
    // 250 on the list 200, 240, 300 picks 240. The small flatbed has no source option, so no
    // feeder.
    const Case cases[] = {
        {"office, B&W 300 duplex", officeScanner(), settings(0, "300", true),
         {v("source", "ADF Duplex"), v("mode", "Lineart"), v("resolution", 300), v("tl-x", 0.0), v("tl-y", 0.0),
          v("br-x", 215.9), v("br-y", 279.4)},
         true, true},
        {"office, gray 250 one side: nearest listed value", officeScanner(), settings(1, "250", false),
         {v("source", "ADF Front"), v("mode", "Gray"), v("resolution", 240), v("tl-x", 0.0), v("tl-y", 0.0),
          v("br-x", 215.9), v("br-y", 279.4)},
         true, false},
        {"office, 600 asked: held to 300", officeScanner(), settings(1, "600", false),
         {v("source", "ADF Front"), v("mode", "Gray"), v("resolution", 300), v("tl-x", 0.0), v("tl-y", 0.0),
          v("br-x", 215.9), v("br-y", 279.4)},
         true, false},
        {"test device, B&W: gray at one bit, duplex not offered", testDevice(), settings(0, "200", true),
         {v("source", "Automatic Document Feeder"), v("mode", "Gray"), v("depth", 1), v("resolution", 200.0),
          v("br-x", 200.0), v("br-y", 200.0)},
         true, false},
        {"test device, gray, 150 asked: held to 200", testDevice(), settings(1, "150", false),
         {v("source", "Automatic Document Feeder"), v("mode", "Gray"), v("depth", 8), v("resolution", 200.0),
          v("br-x", 200.0), v("br-y", 200.0)},
         true, false},
        {"small flatbed, 300 asked: its maximum, no feeder", smallFlatbed(), settings(0, "300", false),
         {v("mode", "Binary"), v("resolution", qint64(250)), v("br-x", qint64(210)), v("br-y", qint64(279))},
         false, false},
        {"bad resolution text reads 200", smallFlatbed(), settings(1, "fine", false),
         {v("mode", "Gray"), v("resolution", qint64(200)), v("br-x", qint64(210)), v("br-y", qint64(279))},
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SanePlan plan = SanePlan::make(c.settings, c.device);
        ASSERT_EQ(plan.values.size(), c.expected.size());
        for (qsizetype i = 0; i < plan.values.size(); ++i) {
            EXPECT_EQ(plan.values[i].name, c.expected[i].name);
            // Values are compared as text, so a number passes if it prints the same, whatever its
            // variant type.
            EXPECT_EQ(plan.values[i].value.toString(), c.expected[i].value.toString()) << plan.values[i].name.toStdString();
        }
        EXPECT_EQ(plan.feeder, c.feeder);
        EXPECT_EQ(plan.duplex, c.duplex);
    }
}

TEST(SaneOptions, TheOptionsWindowOffersWhatTheDeviceCan)
{
    // Only choices from 200 to 300 dpi are offered. A listed device gives the values inside that
    // span. A range gives steps of 10 up to the device's maximum, 250 for the small flatbed, and
    // no options at all gives the full 200-300 set.
    EXPECT_EQ(SanePlan::resolutions(officeScanner()), (QList<int>{200, 240, 300}));
    EXPECT_EQ(SanePlan::resolutions(testDevice()), (QList<int>{200, 210, 220, 230, 240, 250, 260, 270, 280, 290, 300}));
    EXPECT_EQ(SanePlan::resolutions(smallFlatbed()), (QList<int>{200, 210, 220, 230, 240, 250}));
    EXPECT_EQ(SanePlan::resolutions({}), (QList<int>{200, 210, 220, 230, 240, 250, 260, 270, 280, 290, 300}));
    EXPECT_TRUE(SanePlan::canDuplex(officeScanner()));
    EXPECT_FALSE(SanePlan::canDuplex(testDevice()));
    EXPECT_EQ(SanePlan::pixelTypes(testDevice()), (QList<int>{ScanSettings::BlackAndWhite, ScanSettings::GrayScale}));
    // A device whose modes are all colour offers no pixel types.
    EXPECT_EQ(SanePlan::pixelTypes({strings("mode", {"Color"})}), QList<int>{});
}

class SaneScan : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so every scan here reaches the test backend.
    static void SetUpTestSuite() { SaneTestBackend::forThisProcess(); }
};

TEST_F(SaneScan, TheTestBackendIsTheOnlyDevice)
{
    const QList<SaneDevice> devices = TSaneScanner::devices();
    // The backend lists two devices, test:0 and test:1; the device-choice test below picks test:1.
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices[0].name, QStringLiteral("test:0"));
    EXPECT_EQ(TSaneScanner::devices().size(), 2); // from the list kept
}

TEST_F(SaneScan, AFeederBatchScansEveryPageToPngAtTheSetResolution)
{
    ScanSettings s = settings(ScanSettings::GrayScale, "300", false);
    s.name = QStringLiteral("test:0");
    TDocScanner scanner;
    QList<int> progressPages;
    // Three pages at most. The progress callback reports a page and a percent many times per page,
    // so each page number is recorded once.
    const TDocScanner::Batch batch = scanner.scan(s.name, s, 3, [&](int page, int) {
        if (!progressPages.contains(page))
            progressPages << page;
    });
    EXPECT_TRUE(batch.error.isEmpty()) << batch.error.toStdString();
    EXPECT_TRUE(batch.refused.isEmpty()) << batch.refused.join('|').toStdString();
    EXPECT_EQ(batch.resolution, 300);
    ASSERT_EQ(batch.pages.size(), 3);
    EXPECT_EQ(progressPages, (QList<int>{1, 2, 3}));
    TempRoot root;
    for (int i = 0; i < batch.pages.size(); ++i) {
        const QImage& page = batch.pages[i];
        // A letter page at 300 dpi (the device rounds the area to whole millimetres).
        EXPECT_NEAR(page.width(), 2550, 3);
        EXPECT_NEAR(page.height(), 3300, 6);
        EXPECT_EQ(page.format(), QImage::Format_Grayscale8);
        const QString file = root.file(QStringLiteral("page%1.png").arg(i));
        ASSERT_TRUE(page.save(file, "PNG"));
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        EXPECT_EQ(reader.size(), page.size());
    }

    // The feeder holds ten sheets: without a limit the batch ends when it is empty.
    const TDocScanner::Batch all = scanner.scan(s.name, settings(ScanSettings::BlackAndWhite, "200", false));
    EXPECT_TRUE(all.error.isEmpty()) << all.error.toStdString();
    EXPECT_EQ(all.pages.size(), 10);
    EXPECT_EQ(all.pages.first().format(), QImage::Format_Mono);
}

TEST_F(SaneScan, AScanOnItsThreadCanBeCancelledWhileAPageIsRead)
{
    TScanJob job;
    bool done = false;
    TDocScanner::Batch result;
    QObject::connect(&job, &TScanJob::finished, [&](const TDocScanner::Batch& b) {
        result = b;
        done = true;
    });
    // Cancelled halfway through the second page, from the scanning thread's own report.
    QObject::connect(
        &job, &TScanJob::progress, &job,
        [&](int page, int percent) {
            if (page == 2 && percent >= 50)
                job.cancel();
        },
        Qt::DirectConnection);
    job.start(QStringLiteral("test:0"), settings(ScanSettings::GrayScale, "300", false));
    // Waits up to 600 × 50 ms = 30 seconds, processing events, for the finished signal from the
    // scanning thread.
    for (int i = 0; i < 600 && !done; ++i)
        QTest::qWait(50);
    ASSERT_TRUE(done);
    EXPECT_TRUE(result.cancelled);
    // Only the first, completed page is kept; the half-read second page is dropped.
    EXPECT_EQ(result.pages.size(), 1);
}

TEST_F(SaneScan, AMissingDeviceSendsTheUserToTheOptions)
{
    ScriptedPrompt prompt;
    ScanSettings s;
    s.name = QStringLiteral("epson:usb:gone");
    int asked = 0;
    // The saved device is not listed, so the user is told and the callback is asked once for new
    // settings. The device named there, test:1, is returned.
    EXPECT_EQ(TDocScanner::chooseDevice(s, [&]() -> std::optional<ScanSettings> {
                  ++asked;
                  ScanSettings updated = s;
                  updated.name = QStringLiteral("test:1");
                  return updated;
              }),
              QStringLiteral("test:1"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(prompt.saw(TDocScanner::DifferentText));

    prompt.clear();
    s.name = QStringLiteral("gone");
    // When the callback gives no settings, the result is empty and the no-device text follows the
    // first message.
    EXPECT_TRUE(TDocScanner::chooseDevice(s, [] { return std::optional<ScanSettings>(); }).isEmpty());
    EXPECT_EQ(prompt.texts(), (QStringList{TDocScanner::DifferentText, TDocScanner::NoDeviceText}));
}

} // namespace
} // namespace raz::test
