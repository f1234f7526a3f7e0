#pragma once

#include "host/web_service_params.h"

#include <QByteArray>
#include <QList>

namespace raz {

// A call of the document image service, by operation: 5 create a bundle,
// 0 fetch a bundle's pages, 3 announce a save into a known bundle, 2 save
// pages. Lists are comma texts. An empty ErrorText means the service did
// what was asked.
//
// The pages themselves travel in the call (Base64 in the request and the
// answer), as the folder names of one machine mean nothing to another: a save
// sends every page's file, a fetch answers them.
class TDOCIMAGINGParams : public TWebServiceParams {
public:
    enum Operation { FetchPages = 0, SavePages = 2, AnnounceSave = 3, CreateBundle = 5 };

    QString OperationCode;
    QString ControlNumber;
    QString Folder;
    QString BundleId;      // in and out
    QString FileNames;     // in (save) and out (fetch)
    QString DocumentCodes; // in (save) and out (fetch)

    struct Page {
        QString fileName;
        QString documentCode;
        QString imageId;
        QByteArray data; // the file's bytes
    };
    QList<Page> Pages; // in (save) and out (fetch)

    QString ErrorText;
    QString ImageIds;

    void beforeCall() override;

protected:
    QJsonObject serviceRequest() const override;
    void readServiceReply(const QJsonObject& reply) override;
};

} // namespace raz
