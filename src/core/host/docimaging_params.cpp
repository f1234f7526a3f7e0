/*
 * Carries one document-image operation and maps it to and from JSON. The operation code selects
 * what is sent: only a save sends the page contents, Base64-encoded. beforeCall keeps the pages
 * for a save and clears them otherwise. The reply overwrites BundleId, FileNames, DocumentCodes
 * and Pages only when they are present, so the values sent survive an answer that leaves them out.
 * ErrorText ends up empty only when the call succeeded with no error text.
 */
#include "host/docimaging_params.h"

#include <QJsonArray>

namespace raz {

void TDOCIMAGINGParams::beforeCall()
{
    TWebServiceParams::beforeCall();
    ErrorText.clear();
    ImageIds.clear();
    // OperationCode is text, compared with the enum's number, so "2" keeps the pages to send and
    // every other code starts with none.
    if (OperationCode != QString::number(SavePages))
        Pages.clear();
}

QJsonObject TDOCIMAGINGParams::serviceRequest() const
{
    QJsonObject r{{QStringLiteral("operation"), OperationCode},
                  {QStringLiteral("control"), ControlNumber},
                  {QStringLiteral("bundleId"), BundleId},
                  {QStringLiteral("fileNames"), FileNames},
                  {QStringLiteral("documentCodes"), DocumentCodes}};
    // For any other operation the "pages" key is absent from the request.
    if (OperationCode == QString::number(SavePages)) {
        QJsonArray pages;
        for (const Page& p : Pages)
            pages.append(QJsonObject{{QStringLiteral("fileName"), p.fileName},
                                     {QStringLiteral("documentCode"), p.documentCode},
                                     {QStringLiteral("data"), QString::fromLatin1(p.data.toBase64())}});
        r.insert(QStringLiteral("pages"), pages);
    }
    return r;
}

void TDOCIMAGINGParams::readServiceReply(const QJsonObject& reply)
{
    ErrorText = text(reply, QStringLiteral("errorText"));
    // A failed call without its own error text takes the base's Message, so failure never leaves
    // ErrorText empty.
    if (!Success && ErrorText.isEmpty())
        ErrorText = Message;
    // ImageIds is replaced on every reply, unlike the conditional fields below.
    ImageIds = text(reply, QStringLiteral("imageIds"));
    if (reply.contains(QStringLiteral("bundleId")))
        BundleId = text(reply, QStringLiteral("bundleId"));
    if (reply.contains(QStringLiteral("fileNames")))
        FileNames = text(reply, QStringLiteral("fileNames"));
    if (reply.contains(QStringLiteral("documentCodes")))
        DocumentCodes = text(reply, QStringLiteral("documentCodes"));
    if (reply.contains(QStringLiteral("pages"))) {
        // Existing pages, including those just sent, are replaced by the answered list.
        Pages.clear();
        for (const QJsonValue& v : reply.value(QStringLiteral("pages")).toArray()) {
            const QJsonObject o = v.toObject();
            Page p;
            p.fileName = text(o, QStringLiteral("fileName"));
            p.documentCode = text(o, QStringLiteral("documentCode"));
            p.imageId = text(o, QStringLiteral("imageId"));
            // Anything that is not Base64 decodes to nothing and is refused by the reader.
            const auto decoded = QByteArray::fromBase64Encoding(text(o, QStringLiteral("data")).toLatin1(),
                                                                QByteArray::AbortOnBase64DecodingErrors);
            // On a decoding error the optional is empty and the page keeps an empty data array.
            if (decoded)
                p.data = *decoded;
            Pages.append(std::move(p));
        }
    }
}

} // namespace raz
