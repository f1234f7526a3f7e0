#pragma once

#include "vin/vin_explosion_results.h"

#include <QString>
#include <functional>
#include <optional>

namespace raz {

class TDataSet;
class TdmProcess;

// Carries the answer of an accepted inquiry into the registration it names
// (the inquiry's Requestor): the owner, the vehicle or both, as the inquiry's
// transfer option says, by the preload maps of the project settings
// ("OWNER PRELOAD", "VEHICLE PRELOAD": registration column = inquiry column).
class TTransferInquiryResult {
public:
    // Decodes a VIN; nothing when it cannot.
    using VinDecoder = std::function<std::optional<VinExplosionResults>(const QString& vin)>;
    // Fills a new registration record (appended, in insert state) for the control number.
    using NewRegistration = std::function<void(TDataSet& regt, const QString& control)>;

    TTransferInquiryResult(TDataSet& inquiries, TDataSet& regt);

    void setVinDecoder(VinDecoder decoder) { m_decoder = std::move(decoder); }
    void setNewRegistration(NewRegistration fill) { m_newRegistration = std::move(fill); }
    // Runs the registration engine over the whole record.
    void setRevalidate(std::function<void()> revalidate) { m_revalidate = std::move(revalidate); }

    // TransferInquiryResult(reference): false when the inquiry is not found.
    bool operator()(const QString& reference);

    // The transfer over the transaction module's working tables: a new
    // registration gets the module's defaults, the VIN is decoded by the
    // module's explosion, and the registration engine revalidates the record
    // afterwards (switched on for that while a sending run rests it), which
    // sets its status.
    static bool Run(TdmProcess& process, const QString& reference);

    // The defaults of a new registration record without the transaction module:
    // the next record number over Regt and RegtPg, the company's header values.
    static void defaultNewRegistration(TDataSet& regt, const QString& control);

private:
    void copyMap(const QString& section);
    void fillFromVin();

    TDataSet& m_inquiries;
    TDataSet& m_regt;
    VinDecoder m_decoder;
    NewRegistration m_newRegistration;
    std::function<void()> m_revalidate;
};

} // namespace raz
