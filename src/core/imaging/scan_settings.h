#pragma once

#include <QString>

namespace raz {

class TMoxIniFile;

// Where new pages go among the pages already there ("INSERTIMAGEPLACE").
enum class InsertPlace { Before = 0, After = 1, Replace = 2, Top = 3, Bottom = 4 };

// The station's scanner settings: "DOCIMAGESCAN.INI" in the data root,
// section "SCANNER". Absent keys read as their defaults; a value out of its
// range reads as the default too, so a hand-edited file never stops a scan.
struct ScanSettings {
    static inline const QString FileName = QStringLiteral("DOCIMAGESCAN.INI");
    static inline const QString Section = QStringLiteral("SCANNER");

    enum PixelType { BlackAndWhite = 0, GrayScale = 1 };

    QString name;                  // "NAME": the scanning device; empty: none chosen yet
    int pixelType = GrayScale;     // "PIXELTYPE"
    QString resolution = QStringLiteral("200"); // "RESOLUTION", dots per inch as text
    bool duplex = false;           // "DUPLEXSCAN"
    bool showScannerDialog = false; // "SHOWSCANNERDIALOG"
    bool deleteBlank = true;       // "DELETEBLANK"
    InsertPlace insertPlace = InsertPlace::Bottom; // "INSERTIMAGEPLACE"

    // The resolution as a number (200 when the text is not one).
    int dpi() const;

    static QString filePath(const QString& dataRoot);
    static ScanSettings read(const TMoxIniFile& ini);
    // Writes every key.
    void write(TMoxIniFile& ini) const;
    // The station's settings file in the data root.
    static ScanSettings load(const QString& dataRoot);
    void save(const QString& dataRoot) const;

    bool operator==(const ScanSettings&) const = default;
};

// The names the lists of the options show for the pixel types and the places.
QString pixelTypeName(int pixelType);
QString insertPlaceName(InsertPlace place);

} // namespace raz
