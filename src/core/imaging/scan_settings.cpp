/*
 * Reads and writes the scanner section of the station's settings file through TMoxIniFile, one key
 * constant per ScanSettings field. read() replaces missing or out-of-range values with defaults,
 * write() stores every field, and load()/save() find the file in a data root. It also gives the
 * display names of the pixel types and insert places.
 */
#include "imaging/scan_settings.h"

#include "app/mox_ini_file.h"

#include <QDir>

namespace raz {

namespace {
const QString kName = QStringLiteral("NAME");
const QString kPixelType = QStringLiteral("PIXELTYPE");
const QString kResolution = QStringLiteral("RESOLUTION");
const QString kDuplex = QStringLiteral("DUPLEXSCAN");
const QString kDialog = QStringLiteral("SHOWSCANNERDIALOG");
const QString kDeleteBlank = QStringLiteral("DELETEBLANK");
const QString kPlace = QStringLiteral("INSERTIMAGEPLACE");

// Only an exact "1" or "0" after trimming counts; "yes", "true" or an empty value give
// defaultValue.
bool flag(const TMoxIniFile& ini, const QString& key, bool defaultValue)
{
    const QString v = ini.readText(key, QString(), ScanSettings::Section).trimmed();
    if (v == QLatin1String("1"))
        return true;
    if (v == QLatin1String("0"))
        return false;
    return defaultValue;
}
} // namespace

int ScanSettings::dpi() const
{
    bool ok = false;
    const int v = resolution.trimmed().toInt(&ok);
    // " 300 " gives 300; "abc", "0" and "-5" all give 200.
    return ok && v > 0 ? v : 200;
}

QString ScanSettings::filePath(const QString& dataRoot)
{
    // The data root is given with or without its final "/".
    return QDir(dataRoot).filePath(FileName);
}

ScanSettings ScanSettings::read(const TMoxIniFile& ini)
{
    ScanSettings s;
    s.name = ini.readText(kName, QString(), Section).trimmed();
    const int pixel = ini.readInteger(kPixelType, GrayScale, Section);
    // Any number other than 0 or 1, for example 2, falls back to GrayScale.
    s.pixelType = pixel == BlackAndWhite || pixel == GrayScale ? pixel : GrayScale;
    const QString resolution = ini.readText(kResolution, QString(), Section).trimmed();
    // An empty value keeps the default "200".
    if (!resolution.isEmpty())
        s.resolution = resolution;
    s.duplex = flag(ini, kDuplex, false);
    s.showScannerDialog = flag(ini, kDialog, false);
    s.deleteBlank = flag(ini, kDeleteBlank, true);
    const int place = ini.readInteger(kPlace, int(InsertPlace::Bottom), Section);
    // The range 0 to 4 matches the enum values; anything outside it becomes Bottom.
    s.insertPlace = place >= 0 && place <= 4 ? InsertPlace(place) : InsertPlace::Bottom;
    return s;
}

void ScanSettings::write(TMoxIniFile& ini) const
{
    ini.writeText(kName, name, Section);
    ini.writeText(kPixelType, QString::number(pixelType), Section);
    ini.writeText(kResolution, resolution, Section);
    ini.writeText(kDuplex, duplex ? QStringLiteral("1") : QStringLiteral("0"), Section);
    ini.writeText(kDialog, showScannerDialog ? QStringLiteral("1") : QStringLiteral("0"), Section);
    ini.writeText(kDeleteBlank, deleteBlank ? QStringLiteral("1") : QStringLiteral("0"), Section);
    ini.writeText(kPlace, QString::number(int(insertPlace)), Section);
}

ScanSettings ScanSettings::load(const QString& dataRoot)
{
    const TMoxIniFile ini(filePath(dataRoot), true);
    return read(ini);
}

void ScanSettings::save(const QString& dataRoot) const
{
    TMoxIniFile ini(filePath(dataRoot));
    write(ini);
}

QString pixelTypeName(int pixelType)
{
    // Any value other than BlackAndWhite is named GrayScale.
    return pixelType == ScanSettings::BlackAndWhite ? QStringLiteral("Black&White") : QStringLiteral("GrayScale");
}

QString insertPlaceName(InsertPlace place)
{
    switch (place) {
    case InsertPlace::Before: return QStringLiteral("Before Current Image");
    case InsertPlace::After: return QStringLiteral("After Current Image");
    case InsertPlace::Replace: return QStringLiteral("Replace Current Image");
    case InsertPlace::Top: return QStringLiteral("At the Top");
    // Bottom, and any value outside the enum, falls through to "At the Bottom".
    case InsertPlace::Bottom: break;
    }
    return QStringLiteral("At the Bottom");
}

} // namespace raz
