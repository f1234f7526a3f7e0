/*
 * Tests the imaging model without a scanner. It covers the DOCIMAGESCAN.INI scan settings, the
 * image-folder name checks, paths, page names and purge, and where new pages go in a TDocPageList.
 * It also covers page edits with undo, turning image files into pages, how the title application
 * code is stored and shown, and blank page detection. Synthetic pages carry their number in their
 * width, so order() can read a list's order back as text.
 */
#include "app/mox_ini_file.h"
#include "app/raz_error.h"
#include "imaging/blank_page.h"
#include "imaging/doc_imaging.h"
#include "imaging/doc_page_list.h"
#include "imaging/document_codes.h"
#include "imaging/image_folder.h"
#include "imaging/scan_settings.h"
#include "support/temp_root.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace raz::test {
namespace {

QImage solid(int w, int h, QColor colour = Qt::white)
{
    // RGB32 so every pixel is a full opaque colour that pixelColor reads back exactly.
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(colour);
    return i;
}

// A page of one colour per page number, so order can be read back.
QImage numbered(int n)
{
    // The width 10 + n is what order() decodes; the red value n × 10 stays within 0-255 for the
    // page numbers used here, up to 9.
    return solid(10 + n, 20, QColor(n * 10, 0, 0));
}

QStringList order(const TDocPageList& list)
{
    QStringList out;
    for (const TDocPage& p : list.pages())
        out << QString::number(p.image.width() - 10);
    return out;
}

TEST(ScanSettingsFile, AbsentAndBadValuesReadAsDefaultsAndEveryKeyIsWritten)
{
    TempRoot root;
    const ScanSettings defaults = ScanSettings::load(root.path());
    // A missing file gives exactly the default-constructed settings.
    EXPECT_EQ(defaults, ScanSettings{});
    EXPECT_EQ(defaults.resolution, QStringLiteral("200"));
    EXPECT_TRUE(defaults.deleteBlank);
    EXPECT_EQ(defaults.insertPlace, InsertPlace::Bottom);

    // The file uses CRLF line endings. PIXELTYPE=7, RESOLUTION=abc, INSERTIMAGEPLACE=9 and
    // SHOWSCANNERDIALOG=yes are all unusable values, and the checks below show what each one reads
    // as.
    root.write(QStringLiteral("DOCIMAGESCAN.INI"),
               "[SCANNER]\r\nNAME=test:0\r\nPIXELTYPE=7\r\nRESOLUTION=abc\r\nDUPLEXSCAN=1\r\nDELETEBLANK=0\r\n"
               "INSERTIMAGEPLACE=9\r\nSHOWSCANNERDIALOG=yes\r\n");
    const ScanSettings read = ScanSettings::load(root.path());
    EXPECT_EQ(read.name, QStringLiteral("test:0"));
    // The out-of-range PIXELTYPE=7 reads as GrayScale.
    EXPECT_EQ(read.pixelType, int(ScanSettings::GrayScale));
    // The resolution text "abc" does not parse, so dpi() falls back to 200.
    EXPECT_EQ(read.dpi(), 200);
    EXPECT_TRUE(read.duplex);
    EXPECT_FALSE(read.deleteBlank);
    // Only a numeric flag counts: "yes" reads as false.
    EXPECT_FALSE(read.showScannerDialog);
    EXPECT_EQ(read.insertPlace, InsertPlace::Bottom);

    ScanSettings s;
    s.name = QStringLiteral("test:1");
    s.pixelType = ScanSettings::BlackAndWhite;
    s.resolution = QStringLiteral("300");
    s.insertPlace = InsertPlace::Replace;
    s.save(root.path());
    EXPECT_EQ(ScanSettings::load(root.path()), s);
    const QString text = QString::fromUtf8(root.read(QStringLiteral("DOCIMAGESCAN.INI")));
    // Every key is written, defaults included. BlackAndWhite is written as 0 and Replace as 2.
    for (const char* key : {"NAME=test:1", "PIXELTYPE=0", "RESOLUTION=300", "DUPLEXSCAN=0", "SHOWSCANNERDIALOG=0",
                            "DELETEBLANK=1", "INSERTIMAGEPLACE=2"})
        EXPECT_TRUE(text.contains(QLatin1String(key))) << key;
}

TEST(ImageFolderNames, OnlyPlainNamesBecomePaths)
{
    // file is the expected result of isSafeFileName and control the expected result of
    // isValidControl for the same name.
    struct Case {
        const char* name;
        bool file;
        bool control;
    };
    // Path separators of either kind, a drive colon, a leading dot, spaces, non-ASCII letters, the
    // empty name and a 31-character name are all refused as file names. An 8- or 7-character name
    // of letters, digits, hyphen and underscore is a control number, but a 9-character one is not.
    const Case cases[] = {
        {"IMG_12132026101500123.PNG", true, false},
        {"A1B2C3D4", true, true},
        {"../../etc/passwd", false, false},
        {"..", false, false},
        {".hidden", false, false},
        {"a/b.png", false, false},
        {"a\\b.png", false, false},
        {"C:evil.png", false, false},
        {"page one.png", false, false},
        {"", false, false},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", false, false}, // 31 characters
        {"ABC123456", true, false},                         // 9: a file, not a control number
        {"AB-12_3", true, true},
        {"-AB", true, false},
        {"Ünï.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageFolder::isSafeFileName(QString::fromUtf8(c.name)), c.file);
        EXPECT_EQ(ImageFolder::isValidControl(QString::fromUtf8(c.name)), c.control);
    }
    // path refuses an unsafe control number by throwing rather than building a path outside the
    // data root.
    EXPECT_THROW(ImageFolder::path(QStringLiteral("/data"), QStringLiteral("../X")), RazError);
    // The folder path is the data root, ImageData, then the control number, with a trailing slash.
    EXPECT_EQ(ImageFolder::path(QStringLiteral("/data"), QStringLiteral("C100")), QStringLiteral("/data/ImageData/C100/"));
}

TEST(ImageFolderNames, NewPagesAreNamedByTheTimeAndNeverTwice)
{
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 5, 7, 42));
    // The name is IMG_ followed by month, day, year, hours, minutes, seconds and milliseconds. 13
    // Dec 2026 09:05:07.042 gives 12132026 090507 042.
    EXPECT_EQ(ImageFolder::newPageName(when), QStringLiteral("IMG_12132026090507042.PNG"));
    // When that name is already taken, the milliseconds are advanced: 042 becomes 043.
    EXPECT_EQ(ImageFolder::newPageName(when, {QStringLiteral("IMG_12132026090507042.PNG")}),
              QStringLiteral("IMG_12132026090507043.PNG"));

    TDocPageList list;
    // Three pages inserted at the same instant must still get three different names.
    list.insert({numbered(1), numbered(2), numbered(3)}, InsertPlace::Bottom, when);
    const QStringList names = list.fileNames();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 3);
    for (const QString& n : names)
        EXPECT_TRUE(ImageFolder::isSafeFileName(n)) << n.toStdString();
}

TEST(ImageFolderNames, PurgeRemovesOnlyControlNumberFolders)
{
    TempRoot root;
    root.write(QStringLiteral("ImageData/C100/IMG_1.PNG"), "x");
    root.write(QStringLiteral("ImageData/C200/IMG_2.PNG"), "x");
    root.write(QStringLiteral("ImageData/not a control/keep.txt"), "x");
    // Returns 2 for the two control-number folders, each holding one file. The folder whose name
    // has spaces is not a control number and is left alone.
    EXPECT_EQ(ImageFolder::purge(root.path()), 2);
    EXPECT_FALSE(QFile::exists(root.file(QStringLiteral("ImageData/C100/IMG_1.PNG"))));
    EXPECT_TRUE(QFile::exists(root.file(QStringLiteral("ImageData/not a control/keep.txt"))));
}

TEST(PageInsertion, NewPagesGoWhereTheSettingSays)
{
    struct Case {
        InsertPlace place;
        int selected;
        QStringList expected;
        int first;
    };
    // Pages 1 2 3 with page 2 (index 1) selected; two new pages 8 9 in scan order.
    const Case cases[] = {
        {InsertPlace::Before, 1, {"1", "8", "9", "2", "3"}, 1},
        {InsertPlace::After, 1, {"1", "2", "8", "9", "3"}, 2},
        {InsertPlace::Replace, 1, {"1", "8", "9", "3"}, 1},
        {InsertPlace::Top, 1, {"8", "9", "1", "2", "3"}, 0},
        {InsertPlace::Bottom, 1, {"1", "2", "3", "8", "9"}, 3},
        {InsertPlace::Replace, 2, {"1", "2", "8", "9"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.place));
        TDocPageList list;
        // The starting pages 1 2 3 are appended with Bottom, one hour before the new ones.
        list.insert({numbered(1), numbered(2), numbered(3)}, InsertPlace::Bottom, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
        list.select(c.selected);
        EXPECT_EQ(list.insert({numbered(8), numbered(9)}, c.place, QDateTime(QDate(2026, 1, 1), QTime(9, 0))), c.first);
        EXPECT_EQ(order(list), c.expected);
        EXPECT_EQ(list.current(), c.first);
        // The count text is a slash, two spaces and the page count.
        EXPECT_EQ(list.countText(), QStringLiteral("/  %1").arg(c.expected.size()));
    }
}

TEST(PageEditing, RotateCropReorderDeleteAndUndoRoundTrip)
{
    TDocPageList list;
    QImage page = solid(200, 100);
    page.setPixelColor(0, 0, Qt::black); // a mark in the top-left corner
    list.insert({page, numbered(2)}, InsertPlace::Bottom, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    list.select(0);
    EXPECT_FALSE(list.canUndo());

    // A clockwise quarter turn swaps width and height: 200×100 becomes 100×200, and the top-left
    // mark moves to x = 99 on the top row.
    list.rotate(90);
    EXPECT_EQ(list.page(0).image.size(), QSize(100, 200));
    EXPECT_EQ(list.page(0).image.pixelColor(99, 0), QColor(Qt::black)); // clockwise: top-left to top-right
    list.rotate(-90);
    // Turning back restores the pixels; the original is converted to the list's pixel format
    // first, so only the content is compared.
    EXPECT_EQ(list.page(0).image, page.convertToFormat(list.page(0).image.format()));
    list.rotate(30); // a free angle widens the page; the uncovered corners are white
    const QImage turned = list.page(0).image;
    EXPECT_GT(turned.width(), 200);
    EXPECT_EQ(turned.pixelColor(0, turned.height() - 1), QColor(Qt::white));
    list.crop(QRect(10, 10, 50, 40));
    EXPECT_EQ(list.page(0).image.size(), QSize(50, 40));
    // A rectangle that covers the whole page changes nothing and records no undo step.
    list.crop(QRect(-5, -5, 1000, 1000)); // all of it: no edit
    // The first undo gives back the page as it was before the real crop, which shows the
    // whole-page crop left no step.
    EXPECT_TRUE(list.undo());
    EXPECT_EQ(list.page(0).image, turned);
    // The remaining steps are the 30° turn and the two quarter turns; after all four undos the
    // original page returns exactly.
    EXPECT_TRUE(list.undo());
    EXPECT_TRUE(list.undo());
    EXPECT_TRUE(list.undo());
    EXPECT_EQ(list.page(0).image, page);
    EXPECT_FALSE(list.undo());

    const QString first = list.page(0).fileName;
    // Moving a page down takes the selection with it, so the same file is now at index 1 and
    // selected.
    list.moveDown();
    EXPECT_EQ(list.current(), 1);
    EXPECT_EQ(list.page(1).fileName, first);
    list.moveDown(); // already last
    EXPECT_EQ(list.current(), 1);
    // Removing the last page selects the one before it; removing the only page leaves nothing
    // selected, shown as -1.
    list.removeCurrent();
    EXPECT_EQ(list.count(), 1);
    EXPECT_EQ(list.current(), 0);
    list.removeCurrent();
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.current(), -1);
}

TEST(PageFiles, PngJpegAndTiffFilesBecomePagesAndOtherFilesAreRefused)
{
    TempRoot root;
    // No service is given, so nothing can be loaded from a host, yet pages can still be added from
    // files.
    TDocImaging docs(nullptr, root.path(), QStringLiteral("DEMO01"));
    EXPECT_FALSE(docs.LoadDocuments(QStringLiteral("C100"))); // no service: nothing to load, pages can still be added
    QImage page = solid(120, 160);
    page.setPixelColor(10, 10, Qt::black);
    for (const char* format : {"PNG", "JPEG", "TIFF"}) {
        SCOPED_TRACE(format);
        const QString file = root.file(QStringLiteral("page.") + QString::fromLatin1(format).toLower());
        ASSERT_TRUE(page.save(file, format)) << "Qt's image plugin for " << format;
        // addFile returns the index of the new page, which is used to check that page's size.
        const int at = docs.addFile(file);
        EXPECT_EQ(docs.pages().page(at).image.size(), page.size());
    }
    EXPECT_EQ(docs.pages().count(), 3);
    // The extension says PNG but the content is text: the file is refused by what it holds, with a
    // RazError naming it, and no page is added.
    root.write(QStringLiteral("notes.png"), "not an image");
    try {
        docs.addFile(root.file(QStringLiteral("notes.png")));
        ADD_FAILURE() << "a text file became a page";
    } catch (const RazError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("notes.png"))) << e.text().toStdString();
    }
    EXPECT_EQ(docs.pages().count(), 3);
}

TEST(DocumentCodeTyping, TitleApplicationTakesTheCertificateAndStillShowsTlapp)
{
    struct Case {
        const char* chosen;
        const char* certificate;
        const char* stored;
    };
    // A non-blank certificate number replaces TLAPP with its first ten characters: A1234567890123
    // is stored as A123456789. A blank or all-space certificate keeps TLAPP. Other codes are
    // stored as chosen, and shown() maps each stored value back to the chosen code.
    const Case cases[] = {
        {"TLAPP", "A1234567890123", "A123456789"},
        {"TLAPP", "", "TLAPP"},
        {"TLAPP", "   ", "TLAPP"},
        {"ODOST1", "A1234567890123", "ODOST1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        const QString stored = DocumentCodes::stored(QLatin1String(c.chosen), QLatin1String(c.certificate));
        EXPECT_EQ(stored, QLatin1String(c.stored));
        EXPECT_EQ(DocumentCodes::shown(stored, QLatin1String(c.certificate)), QLatin1String(c.chosen));
    }
}

TEST(BlankPageTest, AWhitePageIsBlankAndALineOfTextIsNot)
{
    // A letter page at 200 dpi.
    QImage white = solid(1700, 2200);
    EXPECT_TRUE(BlankPage::isBlank(white));

    // Feeder shadows at the edges and a few specks of dust stay blank.
    QImage dusty = white;
    {
        QPainter p(&dusty);
        // A 40-pixel black band along the top and a 30-pixel gray band down the left edge act as
        // feeder shadows. The loop adds forty 2×2 specks (160 pixels).
        p.fillRect(0, 0, 1700, 40, Qt::black);
        p.fillRect(0, 0, 30, 2200, Qt::darkGray);
        for (int i = 0; i < 40; ++i)
            p.fillRect(200 + i * 30, 300 + i * 40, 2, 2, Qt::black);
    }
    // The ink ratio is printed on failure to show how close the page came to the limit.
    EXPECT_TRUE(BlankPage::isBlank(dusty)) << BlankPage::inkRatio(dusty);

    QImage text = white;
    {
        QPainter p(&text);
        QFont f = p.font();
        f.setPixelSize(40);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(200, 400, QStringLiteral("APPLICATION FOR CERTIFICATE OF TITLE"));
    }
    EXPECT_FALSE(BlankPage::isBlank(text)) << BlankPage::inkRatio(text);
    // The same text page converted to one bit per pixel must also count as not blank.
    EXPECT_FALSE(BlankPage::isBlank(text.convertToFormat(QImage::Format_Mono)));
}

} // namespace
} // namespace raz::test
