/*
 * Drives document imaging against the shared test host: pages are added to a registration's set,
 * typed with document codes, and saved through the document service into the registration's
 * bundle. Fresh TDocImaging instances then load the pages back from the service. Registrations the
 * host accepted get their record marked after a save. Other tests cover a host that refuses the
 * notice, a failing store, an unreachable service, and unsafe file names coming back. The last
 * test calls the gateway's document service directly to check each limit the host places on a save
 * request.
 */
#include "doc_imaging_fixture.h"

#include "host/docimaging_params.h"
#include "imaging/bundle_register.h"
#include "imaging/image_folder.h"

#include <QBuffer>
#include <QDir>

namespace raz::test {
namespace {

TEST_F(DocImagingHostTest, SavedPagesReachTheBundleAndTheRecordIsMarked)
{
    const QString control = acceptedRegistration();
    auto docs = imaging();
    docs->setCertificate(QStringLiteral("CERT0012345678"));
    // Loading leaves a bundle id in the register for this company and control, with no pages yet.
    ASSERT_TRUE(docs->LoadDocuments(control));
    const QString bundle = TBundleRegister(app().DataRoot()).bundleId(QString::fromLatin1(Cmf), control);
    EXPECT_FALSE(bundle.isEmpty());
    EXPECT_TRUE(docs->pages().isEmpty());

    docs->addImages({page(1), page(2)});
    // An untyped page: nothing is saved and the user is told why.
    prompt.clear();
    // Any page without a code stops the save before anything is sent.
    EXPECT_EQ(docs->Save(), TDocImaging::SaveResult::Untyped);
    EXPECT_EQ(prompt.texts(), QStringList{TDocImaging::UntypedText});
    // The bundle is already on the host with 0 pages and 0 saves, so the refused save sent
    // nothing.
    EXPECT_TRUE(hostDocuments().contains(QStringLiteral("%1\t%2\t0\t0").arg(control, bundle))) << hostDocuments().toStdString();

    docs->pages().select(0);
    docs->chooseCode(QStringLiteral("TLAPP"));
    docs->pages().select(1);
    docs->chooseCode(QStringLiteral("ODOST1"));
    // Page 0's stored code is the first 10 characters of the certificate (CERT0012345678 gives
    // CERT001234), while shownCode still reports the TLAPP the user chose.
    EXPECT_EQ(docs->pages().page(0).docCode, QStringLiteral("CERT001234"));
    EXPECT_EQ(docs->shownCode(0), QStringLiteral("TLAPP"));
    prompt.clear();
    EXPECT_EQ(docs->Save(), TDocImaging::SaveResult::Submitted);
    EXPECT_EQ(prompt.texts(), QStringList{TDocImaging::SavedText});
    // A submitted save marks the registration's row: MOX4 becomes SAVED and LeaseNames becomes 1.
    EXPECT_EQ(regtField(control, "MOX4"), QStringLiteral("SAVED"));
    EXPECT_EQ(regtField(control, "LeaseNames"), QStringLiteral("1"));
    // The second page of this first save gets the bundle id with -1-002 appended.
    EXPECT_EQ(docs->pages().page(1).imageId, bundle + QStringLiteral("-1-002"));
    const QString list = hostDocuments();
    // The host now lists 2 pages and 1 save for this control and bundle.
    EXPECT_TRUE(list.contains(QStringLiteral("%1\t%2\t2\t1").arg(control, bundle))) << list.toStdString();
    EXPECT_TRUE(list.contains(QStringLiteral("\tCERT001234\t"))) << list.toStdString();

    // Another station (no local pages) fetches the same pages; its save goes
    // into the same bundle.
    QDir(ImageFolder::path(app().DataRoot(), control)).removeRecursively();
    auto again = imaging();
    again->setCertificate(QStringLiteral("CERT0012345678"));
    ASSERT_TRUE(again->LoadDocuments(control));
    ASSERT_EQ(again->pages().count(), 2);
    EXPECT_EQ(again->shownCode(0), QStringLiteral("TLAPP"));
    EXPECT_EQ(again->pages().page(1).docCode, QStringLiteral("ODOST1"));
    EXPECT_EQ(again->pages().page(0).fileName, docs->pages().page(0).fileName);
    // The fetched image is converted to grayscale before comparing, since it may come back in
    // another format.
    EXPECT_EQ(again->pages().page(1).image.convertToFormat(QImage::Format_Grayscale8), page(2));
    again->pages().select(0);
    // The new page goes last although page 0 is selected. The save only succeeds because MISC1
    // reached the new page.
    again->addImages({page(3)}); // at the bottom by default
    again->chooseCode(QStringLiteral("MISC1"));
    EXPECT_EQ(again->Save(), TDocImaging::SaveResult::Submitted);
    // A second save into the same bundle: 3 pages and 2 saves.
    EXPECT_TRUE(hostDocuments().contains(QStringLiteral("%1\t%2\t3\t2").arg(control, bundle))) << hostDocuments().toStdString();

    // Asked for a bundle again (a lost register), the service answers the one it has.
    TBundleRegister(app().DataRoot()).setBundleId(QString::fromLatin1(Cmf), control, QString());
    auto third = imaging();
    ASSERT_TRUE(third->LoadDocuments(control));
    EXPECT_EQ(TBundleRegister(app().DataRoot()).bundleId(QString::fromLatin1(Cmf), control), bundle);
    EXPECT_EQ(third->pages().count(), 3);
}

TEST_F(DocImagingHostTest, AFailedSaveSaysSoOnceAndKeepsThePagesAsTheyWere)
{
    const QString control = acceptedRegistration();
    auto docs = imaging();
    ASSERT_TRUE(docs->LoadDocuments(control));
    docs->addImages({page(1)});
    docs->chooseCode(QStringLiteral("DL1"));
    // The drill makes the host's store fail on save.
    ScopedHostSetting drill(host(), QStringLiteral("docimaging_error"), QStringLiteral("save"));
    prompt.clear();
    EXPECT_EQ(docs->Save(), TDocImaging::SaveResult::Failed);
    // Exactly one message: SaveFailedText followed by the host's own text.
    EXPECT_EQ(prompt.texts(), QStringList{TDocImaging::SaveFailedText + QStringLiteral("The document store is not available (drill).")});
    // No image id is assigned and the record stays unmarked when the store fails.
    EXPECT_TRUE(docs->pages().page(0).imageId.isEmpty());
    EXPECT_TRUE(regtField(control, "MOX4").isEmpty());
}

TEST_F(DocImagingHostTest, ASaveThatNeverReachesTheServiceIsAFailure)
{
    HostLinkSettings settings = host().linkSettings();
    settings.port = 1; // nothing listens there
    THostLink unreachableLink(settings, logPath());
    TGateway unreachable(unreachableLink, GatewaySettings(), logPath());
    TDocImageService service(unreachable);
    const QString control = nextControl("DI");
    // The bundle id is preset in the register, and loading must still succeed though the service
    // cannot be reached.
    TBundleRegister(app().DataRoot()).setBundleId(QString::fromLatin1(Cmf), control, QStringLiteral("BDL0000999"));
    TDocImaging docs(&service, app().DataRoot(), QString::fromLatin1(Cmf));
    ASSERT_TRUE(docs.LoadDocuments(control));
    docs.addImages({page(1)});
    docs.chooseCode(QStringLiteral("MISC1"));
    prompt.clear();
    EXPECT_EQ(docs.Save(), TDocImaging::SaveResult::Failed);
    // Exactly one message, combining SaveFailedText with the unreachable-host text.
    ASSERT_EQ(prompt.said().size(), 1) << prompt.texts().join('|').toStdString();
    EXPECT_TRUE(prompt.texts().first().startsWith(TDocImaging::SaveFailedText)) << prompt.texts().first().toStdString();
    EXPECT_TRUE(prompt.texts().first().contains(QStringLiteral("cannot be reached"))) << prompt.texts().first().toStdString();
    EXPECT_TRUE(docs.pages().page(0).imageId.isEmpty());
}

TEST_F(DocImagingHostTest, PagesTheHostHasNotRecordedAreSavedButTheRecordStaysUnmarked)
{
    // A registration that never reached the host: the bundle takes the pages,
    // the host refuses the notice, and the record stays as it was.
    const QString control = nextControl("DI");
    addRegistration(control);
    auto docs = imaging();
    ASSERT_TRUE(docs->LoadDocuments(control));
    docs->addImages({page(1)});
    docs->chooseCode(QStringLiteral("MISC1"));
    prompt.clear();
    // The pages are stored, but the host refuses the notice. The user sees "Failed" and the host's
    // text on one message.
    EXPECT_EQ(docs->Save(), TDocImaging::SaveResult::NotSubmitted);
    EXPECT_EQ(prompt.texts(), QStringList{QStringLiteral("Failed\nTRANSACTION %1 IS NOT ON FILE").arg(control)});
    EXPECT_TRUE(regtField(control, "MOX4").isEmpty());
    // An image id shows the page did reach the bundle, although the record is not marked.
    EXPECT_FALSE(docs->pages().page(0).imageId.isEmpty());
}

TEST_F(DocImagingHostTest, HostileFileNamesFromTheServiceAreRefused)
{
    const QString control = acceptedRegistration();
    auto docs = imaging();
    ASSERT_TRUE(docs->LoadDocuments(control));
    docs->addImages({page(1)});
    docs->chooseCode(QStringLiteral("MISC1"));
    ASSERT_EQ(docs->Save(), TDocImaging::SaveResult::Submitted);

    ScopedHostSetting drill(host(), QStringLiteral("docimaging_error"), QStringLiteral("hostile"));
    // Removing every image folder forces the reload to write each page from the service's answer.
    QDir(ImageFolder::root(app().DataRoot())).removeRecursively();
    // Snapshot of the data root, compared after the load to catch files written outside the image
    // folder.
    const QStringList before = QDir(app().DataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    auto again = imaging();
    prompt.clear();
    ASSERT_TRUE(again->LoadDocuments(control));
    ASSERT_EQ(again->pages().count(), 1);
    EXPECT_EQ(again->pages().page(0).fileName, docs->pages().page(0).fileName);
    ASSERT_EQ(prompt.said().size(), 1);
    // One message with exactly two newlines that quotes the refused name.
    EXPECT_EQ(prompt.texts().first().count(QLatin1Char('\n')), 2) << prompt.texts().first().toStdString();
    EXPECT_TRUE(prompt.texts().first().contains(QStringLiteral("../../RACONFIG.INI")));
    // Only the good page was written, and nothing outside the image folder.
    EXPECT_EQ(QDir(ImageFolder::path(app().DataRoot(), control)).entryList(QDir::Files), QStringList{docs->pages().page(0).fileName});
    // The only new entry allowed in the data root is the recreated image folder.
    QStringList expected = before + QStringList{ImageFolder::FolderName};
    expected.sort();
    QStringList after = QDir(app().DataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    after.sort();
    EXPECT_EQ(after, expected);
}

TEST_F(DocImagingHostTest, TheServiceRefusesPagesItCannotKeep)
{
    // Builds one small valid PNG whose size sets the byte limit below.
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        page(1, 200, 200).save(&b, "PNG");
    }
    using Page = TDOCIMAGINGParams::Page;
    // The host is limited to 2 pages per bundle and to the PNG's size plus 10 bytes per page, so
    // adding 20 bytes goes over.
    ScopedHostSetting maxPages(host(), QStringLiteral("docimaging_max_pages"), QStringLiteral("2"));
    ScopedHostSetting maxBytes(host(), QStringLiteral("docimaging_page_bytes"), QString::number(png.size() + 10));
    struct Case {
        const char* what;
        QList<Page> pages;
        QString names; // empty: the pages' names
        QString expected;
    };
    // A single page that passes every check, reused across the cases.
    const Page good{QStringLiteral("IMG_1.PNG"), QStringLiteral("MISC1"), {}, png};
    const Case cases[] = {
        {"accepted", {good}, {}, {}},
        {"too many", {good, {QStringLiteral("IMG_2.PNG"), QStringLiteral("MISC2"), {}, png}, {QStringLiteral("IMG_3.PNG"), QStringLiteral("MISC3"), {}, png}},
         {}, QStringLiteral("A bundle holds at most 2 pages; 3 were sent.")},
        {"too large", {{QStringLiteral("IMG_1.PNG"), QStringLiteral("MISC1"), {}, png + QByteArray(20, 'x')}}, {},
         QStringLiteral("Page 1 is larger than %1 bytes.").arg(png.size() + 10)},
        {"not a PNG", {{QStringLiteral("IMG_1.PNG"), QStringLiteral("MISC1"), {}, QByteArray("GIF89a....")}}, {},
         QStringLiteral("Page 1 is not a PNG file.")},
        {"path in the name", {{QStringLiteral("../IMG_1.PNG"), QStringLiteral("MISC1"), {}, png}}, {},
         QStringLiteral("Page 1: the file name \"../IMG_1.PNG\" is not allowed.")},
        {"no code", {{QStringLiteral("IMG_1.PNG"), QString(), {}, png}}, {},
         QStringLiteral("Page 1: the document code \"\" is not allowed.")},
        {"lists that differ", {good}, QStringLiteral("IMG_9.PNG"), QStringLiteral("Page 1: the file name \"IMG_1.PNG\" is not allowed.")},
    };
    const QString control = nextControl("DI");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDOCIMAGINGParams p;
        p.OperationCode = QStringLiteral("2");
        p.ControlNumber = control;
        p.Pages = c.pages;
        QStringList names, codes;
        for (const Page& pg : c.pages) {
            names << pg.fileName;
            codes << pg.documentCode;
        }
        // File names are joined from the pages unless the case supplies its own list. "lists that
        // differ" sends IMG_9.PNG for a page named IMG_1.PNG.
        p.FileNames = c.names.isEmpty() ? names.join(QLatin1Char(',')) : c.names;
        // The code list always ends with a trailing comma.
        p.DocumentCodes = codes.join(QLatin1Char(',')) + QLatin1Char(',');
        prompt.clear();
        // The call succeeds exactly when the case expects no error, and ErrorText must then stay
        // empty.
        EXPECT_EQ(gateway->DocImageService(p), c.expected.isEmpty());
        EXPECT_EQ(p.ErrorText, c.expected);
    }
}

} // namespace
} // namespace raz::test
