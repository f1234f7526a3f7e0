/*
 * Each operation fills a TDOCIMAGINGParams with its operation code and hands it to the gateway; a
 * false gateway result or any ErrorText counts as failure. FetchPages checks every returned page
 * before writing it into the folder and returning it. SavePages reads the pages' files back from
 * the folder, attaches their bytes and comma lists, and turns every failure into an error text.
 */
#include "imaging/doc_image_service.h"

#include "app/raz_error.h"
#include "host/docimaging_params.h"
#include "host/gateway.h"
#include "imaging/document_codes.h"
#include "imaging/image_folder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace raz {

namespace {

QString commaList(const QStringList& items, bool trailing)
{
    QString s = items.join(QLatin1Char(','));
    if (trailing)
        s += QLatin1Char(',');
    // Only the code list is given a trailing comma, e.g. "TI,RG," against "a.png,b.png".
    return s;
}

QImage decode(const QByteArray& data)
{
    // The reader detects the format from the bytes themselves, so the page's file name plays no
    // part in decoding.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

TDocImageService::TDocImageService(TGateway& gateway) : m_gateway(gateway) {}

QString TDocImageService::CreateBundle(const QString& control)
{
    TDOCIMAGINGParams p;
    p.OperationCode = QString::number(TDOCIMAGINGParams::CreateBundle);
    p.ControlNumber = control;
    if (!m_gateway.DocImageService(p) || !p.ErrorText.isEmpty())
        return {};
    const QString id = p.BundleId.trimmed();
    // An identifier that is not a plain bounded code is dropped, as if the service gave no bundle.
    return ImageFolder::isSafeCode(id, ImageFolder::MaxImageId) ? id : QString();
}

TDocImageService::Fetched TDocImageService::FetchPages(const QString& control, const QString& folder,
                                                        const QString& bundleId)
{
    Fetched out;
    TDOCIMAGINGParams p;
    p.OperationCode = QString::number(TDOCIMAGINGParams::FetchPages);
    p.ControlNumber = control;
    p.Folder = folder;
    p.BundleId = bundleId;
    if (!m_gateway.DocImageService(p) || !p.ErrorText.isEmpty())
        return out;
    // Set once the call succeeds, even if every page is then refused.
    out.ok = true;
    QStringList taken;
    for (const TDOCIMAGINGParams::Page& sent : std::as_const(p.Pages)) {
        // Messages show at most the first 40 characters of a sent name.
        const QString shown = sent.fileName.left(40);
        // Names are compared without case, so the second of two names differing only in case is
        // refused rather than written over the first.
        if (!ImageFolder::isSafeFileName(sent.fileName) || taken.contains(sent.fileName, Qt::CaseInsensitive)) {
            out.refused << QStringLiteral("The document service sent a page with the file name \"%1\", which is not allowed.").arg(shown);
            continue;
        }
        if (!ImageFolder::isSafeCode(sent.documentCode, DocumentCodes::MaxCode)
            || !ImageFolder::isSafeCode(sent.imageId, ImageFolder::MaxImageId)) {
            out.refused << QStringLiteral("The document service sent the page %1 with a document code or image identifier that is not allowed.").arg(shown);
            continue;
        }
        // Decoding comes before writing, so data that is not an image never reaches the disk.
        QImage image = decode(sent.data);
        if (image.isNull()) {
            out.refused << QStringLiteral("The document service sent the page %1, which is not an image.").arg(shown);
            continue;
        }
        QSaveFile file(QDir(folder).filePath(sent.fileName));
        // QSaveFile replaces the target only on commit, so a failed write leaves no partial page.
        // The throw ends the loop; pages written before it stay on disk but are not returned.
        if (!file.open(QIODevice::WriteOnly) || file.write(sent.data) != sent.data.size() || !file.commit())
            throw RazError(QStringLiteral("The page %1 cannot be written: %2").arg(file.fileName(), file.errorString()));
        // A name counts as taken only after its file is written.
        taken << sent.fileName;
        TDocPage page;
        page.fileName = sent.fileName;
        page.docCode = sent.documentCode;
        page.imageId = sent.imageId;
        page.image = std::move(image);
        out.pages.append(std::move(page));
    }
    return out;
}

bool TDocImageService::AnnounceSave(const QString& bundleId)
{
    TDOCIMAGINGParams p;
    p.OperationCode = QString::number(TDOCIMAGINGParams::AnnounceSave);
    p.BundleId = bundleId;
    return m_gateway.DocImageService(p) && p.ErrorText.isEmpty();
}

TDocImageService::Saved TDocImageService::SavePages(const QString& control, const QString& folder,
                                                     const QList<TDocPage>& pages)
{
    TDOCIMAGINGParams p;
    p.OperationCode = QString::number(TDOCIMAGINGParams::SavePages);
    p.ControlNumber = control;
    p.Folder = folder;
    QStringList names, codes;
    for (const TDocPage& page : pages) {
        QFile f(QDir(folder).filePath(page.fileName));
        if (!f.open(QIODevice::ReadOnly))
            throw RazError(QStringLiteral("The page %1 cannot be read: %2").arg(f.fileName(), f.errorString()));
        // Each page's whole file is read into memory for the request.
        p.Pages.append({page.fileName, page.docCode, page.imageId, f.readAll()});
        names << page.fileName;
        codes << page.docCode;
    }
    p.FileNames = commaList(names, false);
    p.DocumentCodes = commaList(codes, true);
    const bool ok = m_gateway.DocImageService(p);
    Saved out;
    // ErrorText from the service comes first; the gateway's Message is only used when the call
    // failed without one.
    out.errorText = p.ErrorText;
    // A call that never reached the service has no error text of its own:
    // it must not read as a save.
    if (!ok && out.errorText.isEmpty())
        out.errorText = p.Message.isEmpty() ? QStringLiteral("The document service did not answer.") : p.Message;
    if (!out.errorText.isEmpty())
        return out;
    // An empty list gives no identifiers rather than one empty one; the identifiers follow the
    // pages' order.
    if (!p.ImageIds.isEmpty())
        out.imageIds = p.ImageIds.split(QLatin1Char(','));
    out.bundleId = p.BundleId.trimmed();
    // An identifier that is not a plain bounded code is cleared, and callers treat an empty bundle
    // as none.
    if (!ImageFolder::isSafeCode(out.bundleId, ImageFolder::MaxImageId))
        out.bundleId.clear();
    return out;
}

} // namespace raz
