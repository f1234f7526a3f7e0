#pragma once

#include "imaging/doc_page_list.h"

#include <QString>
#include <QStringList>

namespace raz {

class TGateway;

// The document image service's four operations for one company, through the
// web-service gateway. Pages travel as PNG files' bytes.
//
// What the service sends back is checked before it reaches the disk: a file
// name must be a plain page name (ImageFolder::isSafeFileName), a code and an
// image identifier plain text of bounded length, the data an image. A page
// that fails is left out and named in `refused`; the others load.
class TDocImageService {
public:
    explicit TDocImageService(TGateway& gateway);

    // Operation 5: the bundle of a control number (an existing one when the
    // service has it). Empty when the service gave none (its message has been
    // shown by the gateway).
    QString CreateBundle(const QString& control);

    struct Fetched {
        bool ok = false;
        QList<TDocPage> pages;
        QStringList refused; // why pages were left out
    };
    // Operation 0: the bundle's pages, written into folder and loaded.
    Fetched FetchPages(const QString& control, const QString& folder, const QString& bundleId);

    // Operation 3: a save into a known bundle follows.
    bool AnnounceSave(const QString& bundleId);

    struct Saved {
        QString errorText; // empty: saved
        QStringList imageIds;
        QString bundleId;
    };
    // Operation 2: the pages' files (already written in folder) with their codes.
    Saved SavePages(const QString& control, const QString& folder, const QList<TDocPage>& pages);

private:
    TGateway& m_gateway;
};

} // namespace raz
