#pragma once

#include "host/web_service_params.h"

namespace raz {

// A title-history report request to the NMVTIS service. The report comes back
// as a PDF file, "NMVTIS.PDF" in the report folder; a leftover one is deleted
// when the object is made and before each call, so the file is there only
// when this request produced it.
class TNMVTISParams : public TWebServiceParams {
public:
    static inline const QString ReportFileName = QStringLiteral("NMVTIS.PDF");

    explicit TNMVTISParams(QString reportFolder);

    // The request.
    QString RequestingOrganisation;
    QString VIN;
    QString ReportKind1;
    QString ReportKind2;
    QString ReportFormat = QStringLiteral("PDF");
    QString ForceNew = QStringLiteral("N");
    QString Reserved;
    QString SourceSystem;
    QString IPAddress;
    QString Port;
    QString ResultCode; // sent empty; the service's result code comes back here

    // The answer besides status and message: an address or file name the
    // service offers instead of a report.
    QString ReportAddress;

    // True when the last call wrote the report file.
    bool ReportReady() const { return m_reportReady; }
    QString reportPath() const;

    void beforeCall() override;

protected:
    QJsonObject serviceRequest() const override;
    void readServiceReply(const QJsonObject& reply) override;

private:
    QString m_reportFolder;
    bool m_reportReady = false;
};

} // namespace raz
