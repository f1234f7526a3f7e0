/*
 * TDocImaging holds the pages of one control number; bundle identifiers are kept per company CMF
 * in TBundleRegister. LoadDocuments finds or creates the bundle and fetches its pages. Save writes
 * each page as PNG, sends them, stores the returned image identifiers and bundle, and for an
 * existing registration asks the host to submit the documents and then marks the record. The
 * Record callbacks keep the dataset out of the rest of the class.
 */
#include "imaging/doc_imaging.h"

#include "app/clock.h"
#include "app/held_errors.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "data/dataset.h"
#include "host/record_fields.h"
#include "imaging/bundle_register.h"
#include "imaging/doc_image_service.h"
#include "imaging/document_codes.h"
#include "imaging/image_folder.h"
#include "transactions/host_requests.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace raz {

TDocImaging::Record TDocImaging::recordIn(TDataSet& regt)
{
    Record r;
    // An inactive table is opened and an active one refreshed, but a record being edited is not
    // refreshed; locate leaves the cursor on the found record.
    r.exists = [&regt](const QString& control) {
        if (!regt.active())
            regt.open();
        else if (!regt.inEditMode())
            regt.refresh();
        return regt.locate(QStringLiteral("Control"), {control});
    };
    // The record is located again because the cursor may have moved since exists; when it is gone
    // nothing is marked.
    r.markSaved = [&regt](const QString& control) {
        if (!regt.locate(QStringLiteral("Control"), {control}))
            return;
        recordfields::set(regt, QStringLiteral("MOX4"), QStringLiteral("SAVED"));
        recordfields::set(regt, QStringLiteral("LeaseNames"), 1);
        regt.post();
    };
    return r;
}

TDocImaging::TDocImaging(TDocImageService* service, QString dataRoot, QString cmf)
    : m_service(service), m_dataRoot(std::move(dataRoot)), m_cmf(std::move(cmf))
{
    reloadSettings();
}

QString TDocImaging::bundleId() const
{
    // With no control number loaded the register is not read.
    return m_control.isEmpty() ? QString() : TBundleRegister(m_dataRoot).bundleId(m_cmf, m_control);
}

void TDocImaging::reloadSettings()
{
    m_settings = ScanSettings::load(m_dataRoot);
}

void TDocImaging::clear()
{
    m_pages.clear();
    m_control.clear();
}

bool TDocImaging::LoadDocuments(const QString& control)
{
    // The settings are reread on every load, so changes to the settings file take effect without a
    // restart.
    reloadSettings();
    if (control != m_control)
        m_pages.clear();
    m_control = control;
    // The same control number with pages in memory keeps them and fetches nothing.
    if (!m_pages.isEmpty())
        return true;
    if (!m_service || control.isEmpty())
        return false;
    // The path is worked out before any service call, so an unfit control number throws before a
    // bundle is created.
    const QString folder = ImageFolder::path(m_dataRoot, control); // refuses a control number unfit for a path
    TBundleRegister bundles(m_dataRoot);
    QString id = bundles.bundleId(m_cmf, control);
    // A bundle is created only when the register has none, and the register is written only for a
    // new one.
    if (id.isEmpty()) {
        id = m_service->CreateBundle(control);
        if (!id.isEmpty())
            bundles.setBundleId(m_cmf, control, id);
    }
    if (id.isEmpty())
        return false;
    ImageFolder::make(m_dataRoot, control);
    TDocImageService::Fetched fetched = m_service->FetchPages(control, folder, id);
    for (TDocPage& p : fetched.pages)
        m_pages.append(std::move(p));
    // All refused pages are reported in one message, one reason per line.
    if (!fetched.refused.isEmpty())
        Prompt::current().error(fetched.refused.join(QLatin1Char('\n')));
    m_pages.select(0);
    return true;
}

void TDocImaging::chooseCode(const QString& chosen)
{
    m_pages.setCode(DocumentCodes::stored(chosen, m_certificate));
}

QString TDocImaging::shownCode(int index) const
{
    if (index < 0 || index >= m_pages.count())
        return {};
    return DocumentCodes::shown(m_pages.page(index).docCode, m_certificate);
}

int TDocImaging::addImages(const QList<QImage>& images)
{
    // The first page of an empty list goes at the bottom whatever the setting says.
    const InsertPlace place = m_pages.isEmpty() ? InsertPlace::Bottom : m_settings.insertPlace;
    return m_pages.insert(images, place, Clock::now());
}

int TDocImaging::addFile(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw RazError(QStringLiteral("The file %1 cannot be read as an image: %2")
                           .arg(QDir::toNativeSeparators(path), reader.errorString()));
    return addImages({image});
}

TDocImaging::SaveResult TDocImaging::Save()
{
    if (m_pages.isEmpty() || m_control.isEmpty())
        return SaveResult::Nothing;
    if (!m_pages.allTyped()) {
        Prompt::current().warning(UntypedText);
        return SaveResult::Untyped;
    }
    if (!m_service)
        throw RazError(QStringLiteral("The document service cannot be reached from this station."));
    const QString folder = ImageFolder::make(m_dataRoot, m_control);
    TBundleRegister bundles(m_dataRoot);
    const QString known = bundles.bundleId(m_cmf, m_control);

    HeldErrors held; // the service's failures are shown once, as a failed save
    // AnnounceSave's result is not checked; the save goes on either way.
    if (!known.isEmpty())
        m_service->AnnounceSave(known);
    for (const TDocPage& p : m_pages.pages()) {
        const QString file = QDir(folder).filePath(p.fileName);
        // Every page is written as PNG into the folder, since SavePages reads the pages back from
        // there.
        if (!p.image.save(file, "PNG"))
            throw RazError(QStringLiteral("The page %1 cannot be written.").arg(QDir::toNativeSeparators(file)));
    }
    const TDocImageService::Saved saved = m_service->SavePages(m_control, folder, m_pages.pages());
    held.drop();
    if (!saved.errorText.isEmpty()) {
        Prompt::current().error(SaveFailedText + saved.errorText);
        return SaveResult::Failed;
    }
    // Identifiers are matched to pages by position; extras on either side are ignored.
    for (int i = 0; i < m_pages.count() && i < saved.imageIds.size(); ++i)
        m_pages.page(i).imageId = saved.imageIds.at(i);
    // Without a bundle identifier the register is not updated and the host is not told; the result
    // is still Saved.
    if (saved.bundleId.isEmpty())
        return SaveResult::Saved;
    bundles.setBundleId(m_cmf, m_control, saved.bundleId);
    // With no exists callback, or when the registration is not on file, the pages count as saved
    // but nothing is submitted.
    if (!m_record.exists || !m_record.exists(m_control))
        return SaveResult::Saved;
    const QString answer = THostRequests::submitDocuments(m_control, 1);
    // Only the answer "Pass" counts as submitted; any other answer is shown to the user as it is,
    // and the record is not marked.
    if (answer != QLatin1String("Pass")) {
        Prompt::current().information(answer);
        return SaveResult::NotSubmitted;
    }
    if (m_record.markSaved)
        m_record.markSaved(m_control);
    Prompt::current().information(SavedText);
    return SaveResult::Submitted;
}

} // namespace raz
