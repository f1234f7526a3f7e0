#pragma once

#include <QString>
#include <functional>

namespace raz {

// What the map translation of a transaction record needs to know besides the
// key: the company, the record and a few settings. The transaction module
// fills it for the record its engine is bound to.
struct TMapContext {
    // "C" companies keep their plates in the central inventory (CompS1 is not "D").
    bool centralInventory = true;
    // Company type number (1 to 12; 12 is the ZUR customer programme).
    int companyType = 1;
    // The record is the one open in the registration entry window.
    bool recordIsOpen = false;
    // The document-scanning option of the station.
    bool docScanOption = false;
    int currentYear = 0;
    // County codes (comma list) where vehicles need an emission test.
    QString emissionRequiredCounties;
    // Reads a column of the record as text (Control, Own1Type, OwnExempt).
    std::function<QString(const QString& column)> column;
};

// The key translation of the registration and inquiry engines' maps: the
// engine builds a map key from field values and the translation turns it into
// the key of the map entry to run. WhichRegtType remembers the record's plate
// kind for the maps evaluated after it. Keys of maps it does not know come
// back unchanged.
class TRegtMapTranslator {
public:
    QString translate(const QString& map, const QString& value, const TMapContext& context);
    // The inquiry engine's translation.
    static QString translateInquiry(const QString& map, const QString& value, const TMapContext& context);

    // The plate kind remembered from the last "WhichRegtType".
    const QString& plateKind() const { return m_plateKind; }
    void setPlateKind(const QString& kind) { m_plateKind = kind; }

    // The single maps, for the callers that need one.
    static QString mapVehType(const QString& value, bool centralInventory);
    static QString mapVehType2(const QString& value);
    static QString mapVehType3(const QString& value);
    static QString mapTaxExempt(const QString& value);
    static QString mapEmission(const QString& value, int currentYear, const QString& requiredCounties);
    static QString mapTransTypeOwner(const QString& value);

private:
    QString whichRegtType(const QString& value, const TMapContext& context);
    QString mapOwner1Type(const QString& value, const TMapContext& context) const;
    QString mapLessorSM(const QString& value) const;
    bool plateKindIs(const char* a, const char* b = nullptr) const;

    QString m_plateKind;
};

} // namespace raz
