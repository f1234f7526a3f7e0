/*
 * Drives the documents frame as a clerk would over an accepted registration: loading a record,
 * adding pages from a file and from SANE's test scanner, editing, reordering, typing and saving to
 * the document service. Before each test the fixture builds a shown frame on the shared imaging
 * object, and it destroys that frame before the host fixture tears down. The file chooser, options
 * opener and scanner dialog are replaced by lambdas, so no real dialog appears. Checks read the
 * page-count label, the thumbnail list and the imaging page list, whose current page is what
 * shown() returns. A last test drives the scan options panel alone and reads back the saved
 * settings file.
 */
#include "../../core/imaging/doc_imaging_fixture.h"

#include "gui/imaging/dlg_scanner_options.h"
#include "gui/imaging/fra_scan_options.h"
#include "gui/imaging/frame_doc_imaging.h"
#include "gui/imaging/page_editor.h"
#include "imaging/doc_scanner.h"
#include "imaging/sane_scanner.h"
#include "imaging/scan_settings.h"
#include "support/sane_test_backend.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace raz::test {
namespace {

// The documents frame of an accepted registration over the real document
// service of the shared test host, scanning from SANE's test backend.
class FrameDocImagingTest : public DocImagingHostTest {
protected:
    // Points SANE at its test backend once for the suite, after the host setup, so the test:0
    // device is there for every test.
    static void SetUpTestSuite()
    {
        DocImagingHostTest::SetUpTestSuite();
        SaneTestBackend::forThisProcess();
    }
    void SetUp() override
    {
        DocImagingHostTest::SetUp();
        frame = std::make_unique<TframeDocImaging>();
        frame->resize(1100, 700);
        frame->setImaging(imaging());
        frame->show();
    }
    void TearDown() override
    {
        // The frame is destroyed before the base teardown because it was attached to imaging()
        // from the base fixture.
        frame.reset();
        DocImagingHostTest::TearDown();
    }
    // Looks up a named child of the frame, a tool button by default; a miss fails the test with
    // the name and returns null.
    template <class W = QToolButton>
    W* find(const char* name) const
    {
        W* w = frame->findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Text of the page-count label, such as "/  1", compared whole.
    QString count() const { return find<QLabel>("lblPageCount")->text(); }
    // setCurrentIndex does not emit activated, which Qt only sends on user interaction, so the
    // signal is emitted by hand for the frame to apply the type.
    void choose(const QString& code)
    {
        auto* combo = find<QComboBox>("cbDocType");
        const int i = combo->findData(code);
        ASSERT_GE(i, 0) << code.toStdString();
        combo->setCurrentIndex(i);
        Q_EMIT combo->activated(i);
    }
    // Image of the current entry in the imaging page list, the page the frame displays.
    const QImage& shown() const { return frame->imaging()->pages().page(frame->imaging()->pages().current()).image; }

    std::unique_ptr<TframeDocImaging> frame;
};

TEST_F(FrameDocImagingTest, AClerksRoadFromFileAndScannerToTheSavedBundle)
{
    const QString control = acceptedRegistration();
    // Nothing to do before a record is loaded; nothing to save before a page.
    EXPECT_FALSE(find("btnScan")->isEnabled());
    // Loading enables Scan but not Save, and Save's tooltip then says why.
    frame->LoadDocuments(control, QStringLiteral("CERT0012345678"));
    EXPECT_EQ(frame->loadedControl(), control);
    EXPECT_TRUE(find("btnScan")->isEnabled());
    EXPECT_FALSE(find("btnSaveImages")->isEnabled());
    EXPECT_FALSE(find("btnSaveImages")->toolTip().isEmpty());
    EXPECT_EQ(count(), QStringLiteral("/  0"));

    // A page from a file.
    const QString file = appRoot->file(QStringLiteral("title.jpg"));
    // The fixture's page(1) is written as a JPEG that the stubbed chooser hands back on btnFile.
    ASSERT_TRUE(page(1).save(file, "JPEG"));
    frame->setFileChooser([file](QWidget*) { return file; });
    QTest::mouseClick(find("btnFile"), Qt::LeftButton);
    EXPECT_EQ(count(), QStringLiteral("/  1"));
    choose(QStringLiteral("TLAPP"));
    EXPECT_EQ(find<QListWidget>("lstThumbnails")->item(0)->text(), QStringLiteral("TLAPP"));
    // docCode is the first ten characters of the certificate number passed to LoadDocuments
    // (CERT0012345678 gives CERT001234), while the thumbnail shows the chosen type.
    EXPECT_EQ(frame->imaging()->pages().page(0).docCode, QStringLiteral("CERT001234"));

    // Edits: turn right and back by Undo; the track bar turns only when applied.
    const QSize upright = shown().size();
    QTest::mouseClick(find("btnRotateRight"), Qt::LeftButton);
    EXPECT_EQ(shown().size(), upright.transposed());
    QTest::mouseClick(find("btnUndo"), Qt::LeftButton);
    EXPECT_EQ(shown().size(), upright);
    EXPECT_FALSE(find("btnApply")->isEnabled());
    // Moving the slider only updates the degrees label; the image keeps its size until Apply,
    // which resets the slider to 0 and records an undo step.
    find<QSlider>("tbRotate")->setValue(180);
    EXPECT_EQ(find<QLabel>("lblDegrees")->text(), QStringLiteral("180°"));
    EXPECT_EQ(shown().size(), upright);
    QTest::mouseClick(find("btnApply"), Qt::LeftButton);
    EXPECT_EQ(find<QSlider>("tbRotate")->value(), 0);
    EXPECT_TRUE(frame->imaging()->pages().canUndo());
    // Undo brings the page back upright before the scan.
    QTest::mouseClick(find("btnUndo"), Qt::LeftButton);

    // A scan: the configured scanner is gone, the options name another; the
    // feeder's pages go after the selected one.
    ScanSettings settings;
    // gone:0 matches no device, so Scan reports the difference once and asks the opener, which
    // saves test:0 and lets the scan go on with it.
    settings.name = QStringLiteral("gone:0");
    settings.insertPlace = InsertPlace::After;
    settings.save(app().DataRoot());
    int asked = 0;
    frame->setOptionsOpener([&](QWidget*) {
        ++asked;
        ScanSettings updated = settings;
        updated.name = QStringLiteral("test:0");
        updated.save(app().DataRoot());
        return std::optional<ScanSettings>(updated);
    });
    prompt.clear();
    QTest::mouseClick(find("btnScan"), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(prompt.texts(), QStringList{TDocScanner::DifferentText});
    // The scan adds ten pages after the selected file page, giving 11, and the current page
    // becomes index 1, the first slot after it.
    EXPECT_EQ(count(), QStringLiteral("/  11"));
    EXPECT_EQ(frame->imaging()->pages().current(), 1);

    // Saving with untyped pages says why and saves nothing.
    prompt.clear();
    QTest::mouseClick(find("btnSaveImages"), Qt::LeftButton);
    EXPECT_EQ(prompt.texts(), QStringList{TDocImaging::UntypedText});
    EXPECT_FALSE(frame->allSaved());

    // Dragging a thumbnail moves its page.
    const QString third = frame->imaging()->pages().page(2).fileName;
    // A model move to row 5 inserts before the original row 5, so after row 2 is taken out it
    // lands at index 4.
    ASSERT_TRUE(find<QListWidget>("lstThumbnails")->model()->moveRow(QModelIndex(), 2, QModelIndex(), 5));
    EXPECT_EQ(frame->imaging()->pages().page(4).fileName, third);
    EXPECT_EQ(find<QListWidget>("lstThumbnails")->count(), 11);

    // Nine scanned pages deleted, one typed, moved to the top.
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(find("btnDelete"), Qt::LeftButton);
    EXPECT_EQ(count(), QStringLiteral("/  2"));
    frame->imaging()->pages().select(1);
    frame->LoadDocuments(control, QStringLiteral("CERT0012345678")); // same control: nothing is reloaded
    EXPECT_EQ(count(), QStringLiteral("/  2"));
    // Row 1 is typed and moved up to row 0, after which Move Up is disabled.
    find<QListWidget>("lstThumbnails")->setCurrentRow(1);
    choose(QStringLiteral("ODOST1"));
    QTest::mouseClick(find("btnMoveUp"), Qt::LeftButton);
    EXPECT_EQ(frame->imaging()->pages().page(0).docCode, QStringLiteral("ODOST1"));
    EXPECT_FALSE(find("btnMoveUp")->isEnabled());

    QList<TDocImaging::SaveResult> results;
    // Collects the saved signal's results to check that one save gives one Submitted.
    QObject::connect(frame.get(), &TframeDocImaging::saved, [&](TDocImaging::SaveResult r) { results << r; });
    prompt.clear();
    QTest::mouseClick(find("btnSaveImages"), Qt::LeftButton);
    EXPECT_EQ(results, QList<TDocImaging::SaveResult>{TDocImaging::SaveResult::Submitted});
    EXPECT_EQ(prompt.texts(), QStringList{TDocImaging::SavedText});
    EXPECT_TRUE(frame->allSaved());
    // The registration's MOX4 becomes SAVED, and the host's tab-separated document list names both
    // the control and the ODOST1 type.
    EXPECT_EQ(regtField(control, "MOX4"), QStringLiteral("SAVED"));
    const QString list = hostDocuments();
    EXPECT_TRUE(list.contains(QStringLiteral("\t%1\t").arg(control)));
    EXPECT_TRUE(list.contains(QStringLiteral("\tODOST1\t")));
}

// With showScannerDialog set, Scan calls the injected hook; it opens the real options dialog on
// the test device, switches the test picture to solid white and returns only that change, so every
// sheet scanned is blank and dropped.
TEST_F(FrameDocImagingTest, TheScannerDialogsChoicesGoIntoTheScan)
{
    const QString control = acceptedRegistration();
    frame->LoadDocuments(control, QString());
    ScanSettings settings;
    settings.name = QStringLiteral("test:0");
    settings.showScannerDialog = true; // and blank pages dropped, the default
    settings.save(app().DataRoot());
    QList<SaneOptionValue> chosen;
    QString shownMode;
    frame->setScannerDialog([&](const QString& device, const ScanSettings& s, QWidget*) {
        TSaneScanner scanner;
        scanner.open(device);
        // Applies the plan built from the settings and the device's options first, so the dialog
        // reads those values when it opens.
        scanner.apply(SanePlan::make(s, scanner.options()).values);
        TdlgScannerOptions dialog(scanner);
        // It opens with the settings' values: grayscale at 200 dpi.
        shownMode = dialog.findChild<QComboBox*>(QStringLiteral("opt_mode"))->currentText();
        auto* picture = dialog.findChild<QComboBox*>(QStringLiteral("opt_test-picture"));
        EXPECT_TRUE(picture);
        if (picture)
            picture->setCurrentText(QStringLiteral("Solid white"));
        // changed() holds only the options altered in the dialog, here the test picture, hence one
        // entry.
        chosen = dialog.changed();
        return std::optional<QList<SaneOptionValue>>(chosen);
    });
    QTest::mouseClick(find("btnScan"), Qt::LeftButton);
    EXPECT_EQ(shownMode, QStringLiteral("Gray"));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0].name, QStringLiteral("test-picture"));
    // White sheets: every page was blank and dropped.
    EXPECT_EQ(count(), QStringLiteral("/  0"));

    // Cancelling the scanner's dialog cancels the scan.
    frame->setScannerDialog([](const QString&, const ScanSettings&, QWidget*) { return std::optional<QList<SaneOptionValue>>(); });
    prompt.clear();
    QTest::mouseClick(find("btnScan"), Qt::LeftButton);
    EXPECT_EQ(count(), QStringLiteral("/  0"));
    // An empty optional means cancel: no pages are added and nothing is said.
    EXPECT_TRUE(prompt.said().isEmpty());
}

// With no settings file the source combo selects nothing and saveSettings refuses without writing;
// choosing test:0 fills 11 resolutions with 200 preselected, disables duplex and shows
// Black&White; after 300 and image-place index 2 are chosen, Save writes those values with blank
// deletion on.
TEST_F(FrameDocImagingTest, TheScanOptionsOfferTheTestDeviceAndSaveTheSettings)
{
    TfraScanOptions options(app().DataRoot());
    options.show();
    auto* source = options.findChild<QComboBox*>(QStringLiteral("cbSource"));
    ASSERT_TRUE(source);
    ASSERT_GE(source->count(), 2);
    EXPECT_EQ(source->currentIndex(), -1); // nothing configured yet
    EXPECT_FALSE(options.saveSettings());
    EXPECT_FALSE(QFile::exists(ScanSettings::filePath(app().DataRoot())));
    source->setCurrentIndex(source->findData(QStringLiteral("test:0")));
    auto* resolution = options.findChild<QComboBox*>(QStringLiteral("cbResolution"));
    EXPECT_EQ(resolution->count(), 11);
    EXPECT_EQ(resolution->currentText(), QStringLiteral("200"));
    EXPECT_FALSE(options.findChild<QCheckBox*>(QStringLiteral("chkDuplex"))->isEnabled());
    EXPECT_EQ(options.findChild<QComboBox*>(QStringLiteral("cbPixelType"))->currentText(), QStringLiteral("Black&White"));
    resolution->setCurrentText(QStringLiteral("300"));
    // Index 2 of the image-place combo is stored as InsertPlace::Replace, as checked below.
    options.findChild<QComboBox*>(QStringLiteral("cbImagePlace"))->setCurrentIndex(2);
    QTest::mouseClick(options.findChild<QPushButton*>(QStringLiteral("btnSaveScanner")), Qt::LeftButton);
    const ScanSettings saved = ScanSettings::load(app().DataRoot());
    EXPECT_EQ(saved.name, QStringLiteral("test:0"));
    EXPECT_EQ(saved.resolution, QStringLiteral("300"));
    EXPECT_EQ(saved.pixelType, int(ScanSettings::BlackAndWhite));
    EXPECT_EQ(saved.insertPlace, InsertPlace::Replace);
    EXPECT_TRUE(saved.deleteBlank);
}

} // namespace
} // namespace raz::test
