#pragma once

#include <QList>
#include <QString>

namespace raz::testhost {

class HostStore;
class Router;
class WebServiceAuth;

// The maker's document image service, POST /v1/ws/docimaging (ticket "POLK"):
// one bundle of pages per company and control number.
//   operation 5  the control number's bundle (made when it has none; an
//                existing one is answered again)
//   operation 0  a bundle's pages: file name, document code, image
//                identifier and the PNG file (Base64)
//   operation 3  a save into a known bundle follows
//   operation 2  saves the pages sent (they replace the bundle's pages) and
//                answers their new image identifiers and the bundle
// A request the service refuses is answered `success` false with the reason in
// `errorText` (and `message`). Checked: file names (letters, digits, "_", ".",
// "-", at most 30 characters, each once), document codes (the same, at most
// 10), the lists matching the pages, the data a PNG file of at most
// "docimaging_page_bytes", at most "docimaging_max_pages" pages. The drill
// "docimaging_error" makes it fail on purpose.
class DocImagingService {
public:
    DocImagingService(HostStore& store, const WebServiceAuth& auth);
    void addRoutes(Router& router);

    struct Page {
        int number = 0;
        QString fileName;
        QString documentCode;
        QString imageId;
        qint64 bytes = 0;
    };
    struct Bundle {
        QString id;
        QString cmf;
        QString control;
        int saves = 0;
        QList<Page> pages;
    };
    // What the service holds, for `raz-testhost documents list`.
    static QList<Bundle> bundles(HostStore& store, const QString& cmf = QString());

private:
    void createSchema();

    HostStore& m_store;
    const WebServiceAuth& m_auth;
};

} // namespace raz::testhost
