#pragma once

#include "vin/mox_vin_info.h"
#include "vin/vin_lookup.h"
#include "vin/vin_web_decoder.h"

namespace raz {

class TGateway;

// The web-backed VIN decoder: each explosion is one VIN request to the VIN
// web service through the gateway. The answer fills the decoded vehicle
// record; its items go through the same lookup as the local decoder's, so
// both give the client's codes.
//
// Valid when the answer's error code is empty or 20 zeros, and also whenever
// it carries a fuel, make or model, or a model year.
class TMoxVINExplosion : public VinWebDecoder {
public:
    // The gateway and the lookup are borrowed; lookup may be null (items
    // stand as the service sends them).
    explicit TMoxVINExplosion(TGateway& gateway, const VinLookup* lookup = nullptr);

    bool configured() const override;
    void selfTest(const QString& vin) override;
    // Throws RazError (TMoxVINInfo::FailureText) when there was no answer or
    // the cache holds no web-service account values; the record is then the
    // failure record.
    VinExplosionResults explode(const QString& vin) override;

    // The record of the last request.
    const TMoxVINInfo& VinInfo() const { return m_info; }
    bool ShowXML() const { return m_showXML; }
    void setShowXML(bool value) { m_showXML = value; }
    bool LogEvent() const { return m_logEvent; }
    void setLogEvent(bool value) { m_logEvent = value; }

private:
    QString item(VinLookup::Item which, const QString& value) const;

    TGateway& m_gateway;
    const VinLookup* m_lookup;
    TMoxVINInfo m_info;
    bool m_showXML = false;
    bool m_logEvent = false;
};

} // namespace raz
