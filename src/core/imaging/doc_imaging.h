#pragma once

#include "imaging/doc_page_list.h"
#include "imaging/scan_settings.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace raz {

class TDataSet;
class TDocImageService;

// The documents of one registration: its pages, loaded from the document
// service's bundle and saved back to it, typed with document codes, with new
// pages from the scanner or from files put in where the settings say. What
// the documents page of the registration window does, without its widgets;
// raz-cli drives it too.
class TDocImaging {
public:
    // The registration the pages belong to: whether it exists (only an
    // existing record is marked) and how it is marked once the host has
    // recorded that its documents are saved.
    struct Record {
        std::function<bool(const QString& control)> exists;
        std::function<void(const QString& control)> markSaved;
    };
    // A registration table's record: locate by Control; marking sets MOX4
    // "SAVED" and LeaseNames 1 and posts.
    static Record recordIn(TDataSet& regt);

    enum class SaveResult { Nothing, Untyped, Failed, Saved, Submitted, NotSubmitted };

    // service may be null: nothing is loaded or saved (no gateway).
    TDocImaging(TDocImageService* service, QString dataRoot, QString cmf);

    TDocPageList& pages() { return m_pages; }
    const TDocPageList& pages() const { return m_pages; }
    const QString& control() const { return m_control; }
    const QString& dataRoot() const { return m_dataRoot; }
    // False when there is no document service to load from or save to.
    bool hasService() const { return m_service != nullptr; }
    QString bundleId() const;

    // The scanner settings as last read from the settings file.
    const ScanSettings& settings() const { return m_settings; }
    void reloadSettings();

    // The transaction's Certificate (for the title application's code).
    void setCertificate(const QString& certificate) { m_certificate = certificate; }
    void setRecord(Record record) { m_record = std::move(record); }

    // Reads the scanner settings and, for a control number other than the
    // one loaded (or with no pages), the pages of its bundle: the bundle is
    // taken from the register or made, the pages fetched into the image
    // folder. The first page is selected. False when there is no bundle.
    bool LoadDocuments(const QString& control);
    // Forgets the pages (another record, or none).
    void clear();

    // Types the selected page with the code chosen in the combo; the code
    // the combo shows for a page.
    void chooseCode(const QString& chosen);
    QString shownCode(int index) const;

    // New pages (scanned or from a file) put in by the settings' place;
    // returns the index of the first.
    int addImages(const QList<QImage>& images);
    // An image file (PNG, JPEG, TIFF, ... as Qt's image plugins read them):
    // the first page of an empty list, else put in like a scan. Throws
    // RazError naming the file when it is not an image.
    int addFile(const QString& path);

    // Saves every page to the bundle and, once the service has it, tells the
    // host the record's documents are saved. Says what happened to the user.
    SaveResult Save();

    // The texts the user is shown.
    static inline const QString UntypedText = QStringLiteral(
        "Some documents are not assigned with Doc Type\nFor saving images it is mandatory to have Doc type");
    static inline const QString SaveFailedText = QStringLiteral("Image save failed \n");
    static inline const QString SavedText = QStringLiteral("Images has been saved successfully");

private:
    TDocImageService* m_service;
    QString m_dataRoot;
    QString m_cmf;
    QString m_control;
    QString m_certificate;
    Record m_record;
    ScanSettings m_settings;
    TDocPageList m_pages;
};

} // namespace raz
