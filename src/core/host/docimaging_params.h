#pragma once

#include "host/web_service_params.h"

namespace raz {

// A call of the document image service, by operation: 5 create a bundle,
// 0 fetch a bundle's pages, 3 announce a save into a known bundle, 2 save
// pages. Lists are comma texts. An empty ErrorText means the service did
// what was asked.
class TDOCIMAGINGParams : public TWebServiceParams {
public:
    enum Operation { FetchPages = 0, SavePages = 2, AnnounceSave = 3, CreateBundle = 5 };

    QString OperationCode;
    QString ControlNumber;
    QString Folder;
    QString BundleId;      // in and out
    QString FileNames;     // in (save) and out (fetch)
    QString DocumentCodes; // in (save) and out (fetch)

    QString ErrorText;
    QString ImageIds;

    void beforeCall() override;

protected:
    QJsonObject serviceRequest() const override;
    void readServiceReply(const QJsonObject& reply) override;
};

} // namespace raz
