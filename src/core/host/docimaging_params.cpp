#include "host/docimaging_params.h"

namespace raz {

void TDOCIMAGINGParams::beforeCall()
{
    TWebServiceParams::beforeCall();
    ErrorText.clear();
    ImageIds.clear();
}

QJsonObject TDOCIMAGINGParams::serviceRequest() const
{
    return {{QStringLiteral("operation"), OperationCode},
            {QStringLiteral("control"), ControlNumber},
            {QStringLiteral("bundleId"), BundleId},
            {QStringLiteral("fileNames"), FileNames},
            {QStringLiteral("documentCodes"), DocumentCodes}};
}

void TDOCIMAGINGParams::readServiceReply(const QJsonObject& reply)
{
    ErrorText = text(reply, QStringLiteral("errorText"));
    if (!Success && ErrorText.isEmpty())
        ErrorText = Message;
    ImageIds = text(reply, QStringLiteral("imageIds"));
    if (reply.contains(QStringLiteral("bundleId")))
        BundleId = text(reply, QStringLiteral("bundleId"));
    if (reply.contains(QStringLiteral("fileNames")))
        FileNames = text(reply, QStringLiteral("fileNames"));
    if (reply.contains(QStringLiteral("documentCodes")))
        DocumentCodes = text(reply, QStringLiteral("documentCodes"));
}

} // namespace raz
