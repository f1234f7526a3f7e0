#pragma once

#include "host/web_service_params.h"

namespace raz {

// A journal voucher for a Reynolds & Reynolds dealer system, posted through
// the JEX service: the request file goes out as it stands, the dealer
// system's reply is written to the reply file.
class TJEXParams : public TWebServiceParams {
public:
    QString RequestPath;
    QString ReplyPath;

    // True when the last call wrote the reply file.
    bool ReplyWritten() const { return m_replyWritten; }

    void beforeCall() override;

protected:
    QJsonObject serviceRequest() const override;
    void readServiceReply(const QJsonObject& reply) override;

private:
    bool m_replyWritten = false;
};

} // namespace raz
