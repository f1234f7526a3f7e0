/*
 * Carries one NMVTIS report request through the web-service base class. serviceRequest turns the
 * public fields into the JSON request, and readServiceReply reads back the result code, the report
 * address and a base64 report. A decoded report is accepted only if it starts with the PDF
 * signature; it is then written to reportPath. The constructor deletes the report file, and
 * beforeCall deletes it again and clears ReportAddress and the ready flag, so ReportReady and the
 * file on disk reflect only the latest call.
 */
#include "host/nmvtis_params.h"

#include "app/raz_error.h"
#include "host/result_file.h"

#include <QDir>
#include <QFile>

namespace raz {

TNMVTISParams::TNMVTISParams(QString reportFolder) : m_reportFolder(std::move(reportFolder))
{
    QFile::remove(reportPath());
}

QString TNMVTISParams::reportPath() const
{
    return QDir(m_reportFolder).filePath(ReportFileName);
}

void TNMVTISParams::beforeCall()
{
    TWebServiceParams::beforeCall();
    // Cleared before the call so that a failed or reportless call cannot leave ReportReady true
    // from an earlier request.
    m_reportReady = false;
    ReportAddress.clear();
    ResultFile::remove(reportPath());
}

QJsonObject TNMVTISParams::serviceRequest() const
{
    return {{QStringLiteral("requestingOrganisation"), RequestingOrganisation},
            {QStringLiteral("vin"), VIN},
            {QStringLiteral("reportKind1"), ReportKind1},
            {QStringLiteral("reportKind2"), ReportKind2},
            {QStringLiteral("reportFormat"), ReportFormat},
            {QStringLiteral("forceNew"), ForceNew},
            {QStringLiteral("reserved"), Reserved},
            {QStringLiteral("sourceSystem"), SourceSystem},
            {QStringLiteral("ipAddress"), IPAddress},
            {QStringLiteral("port"), Port},
            {QStringLiteral("resultCode"), ResultCode}};
}

void TNMVTISParams::readServiceReply(const QJsonObject& reply)
{
    ResultCode = text(reply, QStringLiteral("resultCode"));
    ReportAddress = text(reply, QStringLiteral("reportAddress"));
    const QString encoded = text(reply, QStringLiteral("report"));
    // A reply with no report, such as one that offers only a ReportAddress, leaves m_reportReady
    // false, as beforeCall set it.
    if (encoded.isEmpty())
        return;
    // AbortOnBase64DecodingErrors makes any invalid character fail the whole decode, so a
    // malformed report reaches the error below rather than becoming a partial byte array.
    const auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !decoded.decoded.startsWith("%PDF-"))
        throw RazError(QStringLiteral("The NMVTIS service sent a report that is not a PDF document (member \"report\")."));
    ResultFile::write(reportPath(), decoded.decoded);
    m_reportReady = true;
}

} // namespace raz
