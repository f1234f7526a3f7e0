/*
 * Two commands that put page images under a control number, which each trims and upper-cases
 * first. scan loads the station's scan settings (--device overrides their name), chooses a device,
 * scans up to --pages pages and writes each one into the control's image folder as a PNG.
 * documents save reads image files and appends them to the control's bundle, loaded through a
 * document service built on a gateway over the session's link. It then sets each new page's code
 * and saves. Usage errors exit with 2; a failed device choice, a scan error, a missing bundle or
 * an unsuccessful save exit with 1.
 */
#include "cli/cli_app.h"
#include "cli/cli_transmission.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "app/clock.h"
#include "host/gateway.h"
#include "host/gateway_settings.h"
#include "host/host_link_log.h"
#include "host/record_fields.h"
#include "imaging/doc_image_service.h"
#include "imaging/doc_imaging.h"
#include "imaging/doc_scanner.h"
#include "imaging/image_folder.h"

#include <QDir>
#include <QImageReader>

namespace {

using raz::cli::Invocation;

const char* const kScanUsage = "--cmf C --control C [--device D] [--pages N]";
const char* const kDocumentsUsage = "save --cmf C --control C --code CODE --user U FILE...";

// raz-cli scan: scans pages with the station's scanner settings (the device of
// --device, else the settings' "NAME") into the control number's image folder,
// as the documents page's Scan does, and lists them: file name, width, height.
// Blank pages are dropped when the settings say so.
int runScan(Invocation& inv)
{
    const QString cmf = inv.option(QStringLiteral("cmf"));
    const QString control = inv.option(QStringLiteral("control")).trimmed().toUpper();
    const QString device = inv.option(QStringLiteral("device"));
    // --pages defaults to "0", which passes the check below and is handed to the scanner unchanged
    // as the page limit.
    const QString pagesText = inv.option(QStringLiteral("pages"), QStringLiteral("0"));
    bool ok = false;
    const int maxPages = pagesText.toInt(&ok);
    if (cmf.isEmpty() || control.isEmpty() || !ok || maxPages < 0 || !inv.args.isEmpty()) {
        inv.err << "raz-cli: usage: scan " << kScanUsage << '\n';
        return 2;
    }
    raz::ZAZAVizavidivav& a = raz::cli::openApp(inv);
    // The folder path is built from the data root and the control number; its current files are
    // read below so new page names can be chosen around them.
    const QString folder = raz::ImageFolder::make(a.DataRoot(), control);
    raz::ScanSettings settings = raz::ScanSettings::load(a.DataRoot());
    if (!device.isEmpty())
        settings.name = device;
    // An empty choice ends the command with 1 before anything is scanned.
    const QString chosen = raz::TDocScanner::chooseDevice(settings, {});
    if (chosen.isEmpty())
        return 1;
    raz::TDocScanner scanner;
    const raz::TDocScanner::Batch batch = scanner.scan(chosen, settings, maxPages);
    for (const QString& r : batch.refused)
        inv.err << "raz-cli: scan: the scanner did not take " << r << '\n';
    // taken starts with the folder's existing files and gains each new name. Each newPageName call
    // therefore sees every name already used, including the names from this batch, which all share
    // one timestamp.
    QStringList taken = QDir(folder).entryList(QDir::Files);
    const QDateTime now = raz::Clock::now();
    for (const QImage& page : batch.pages) {
        const QString name = raz::ImageFolder::newPageName(now, taken);
        taken << name;
        // A failed write throws, which leaves any pages already written in the folder and skips
        // the summary line.
        if (!page.save(QDir(folder).filePath(name), "PNG"))
            throw raz::RazError(QStringLiteral("The page %1 cannot be written.").arg(QDir(folder).filePath(name)));
        inv.out << name << '\t' << page.width() << '\t' << page.height() << '\n';
    }
    inv.out << batch.pages.size() << " page(s) scanned at " << batch.resolution << " dpi";
    if (batch.dropped > 0)
        inv.out << ", " << batch.dropped << " blank page(s) dropped";
    inv.out << '\n';
    // Pages scanned before an error are still written and listed; the error only changes the exit
    // code to 1.
    if (!batch.error.isEmpty()) {
        inv.err << "raz-cli: scan: " << batch.error << '\n';
        return 1;
    }
    return 0;
}

// raz-cli documents save: the files given become new pages of the control
// number's documents (after those its bundle holds), typed with --code, and
// everything is saved to the document service as the documents page's Save
// does; the record is marked once the host has it. Lists the pages then:
// file name, document code, image identifier.
int runDocuments(Invocation& inv)
{
    const QString action = inv.args.isEmpty() ? QString() : inv.args.takeFirst();
    const QString control = inv.option(QStringLiteral("control")).trimmed().toUpper();
    const QString code = inv.option(QStringLiteral("code")).trimmed().toUpper();
    if (action != QLatin1String("save") || control.isEmpty() || code.isEmpty()) {
        inv.err << "raz-cli: usage: documents " << kDocumentsUsage << '\n';
        return 2;
    }
    raz::cli::TransmissionSession session(inv);
    // The files are whatever positional arguments remain after "save" was taken off.
    const QStringList files = inv.args;
    if (files.isEmpty()) {
        inv.err << "raz-cli: usage: documents " << kDocumentsUsage << '\n';
        return 2;
    }
    QList<QImage> images;
    for (const QString& file : files) {
        QImageReader reader(file);
        // Auto-transform applies the image's orientation metadata, such as EXIF rotation, when the
        // file is read.
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // One unreadable file aborts the command before any page is added to the bundle.
        if (image.isNull())
            throw raz::RazError(QStringLiteral("The file %1 cannot be read as an image: %2").arg(file, reader.errorString()));
        images << image;
    }
    raz::ZAZAVizavidivav& a = raz::app();
    raz::TGateway gateway(session.link(), raz::GatewaySettings::load(), a.LogsPath() + raz::HostLinkLog::FileName);
    raz::TDocImageService service(gateway);
    raz::TDocImaging docs(&service, a.DataRoot(), session.link().HlinkGetCMF());
    raz::TDataSet& regt = session.registrations();
    docs.setRecord(raz::TDocImaging::recordIn(regt));
    // The certificate is set only when the control number is found among the session's
    // registrations.
    if (regt.locate(QStringLiteral("Control"), {control}))
        docs.setCertificate(raz::recordfields::text(regt, QStringLiteral("Certificate")));
    if (!docs.LoadDocuments(control)) {
        inv.err << "raz-cli: documents: no bundle for " << control << '\n';
        return 1;
    }
    // insert's return value is used as the index of the first new page. Since new pages go to the
    // bottom, the loop selects only them and codes each one. Example: a bundle of 3 pages plus 2
    // files is treated as first = 3, so pages 3 and 4 get --code.
    const int first = docs.pages().insert(images, raz::InsertPlace::Bottom, raz::Clock::now());
    for (int i = first; i < docs.pages().count(); ++i) {
        docs.pages().select(i);
        docs.chooseCode(code);
    }
    const raz::TDocImaging::SaveResult result = docs.Save();
    for (const raz::TDocPage& p : docs.pages().pages())
        inv.out << p.fileName << '\t' << p.docCode << '\t' << p.imageId << '\n';
    // Both Submitted and Saved count as success; any other save result gives exit code 1.
    return result == raz::TDocImaging::SaveResult::Submitted || result == raz::TDocImaging::SaveResult::Saved ? 0 : 1;
}

const bool scanRegistered = raz::cli::registerCommand(QStringLiteral("scan"), QString::fromLatin1(kScanUsage), &runScan);
const bool documentsRegistered =
    raz::cli::registerCommand(QStringLiteral("documents"), QString::fromLatin1(kDocumentsUsage), &runDocuments);

} // namespace
