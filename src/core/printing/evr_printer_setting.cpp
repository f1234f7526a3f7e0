/*
 * Reads and writes the values of one printer setting in the printer INI file through TMoxIniFile,
 * opening the file afresh on every call so nothing is cached. select changes which
 * "PrinterSettingN" section later calls use, so callers select before reading or writing. The
 * system's default printer name comes from a function installed into a function-local static.
 */
#include "printing/evr_printer_setting.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

#include <QFileInfo>
#include <memory>

namespace raz {

namespace {

std::function<QString()>& defaultPrinterSource()
{
    // Empty until setDefaultPrinterSource installs one; systemDefaultPrinter then returns an empty
    // name.
    static std::function<QString()> source;
    return source;
}

const QString PrinterNameKey = QStringLiteral("PrinterName");
const QString PaperBinNameKey = QStringLiteral("PaperBinName");
const QString PaperIndexKey = QStringLiteral("PaperIndex");

} // namespace

TEVRPrinterSetting::TEVRPrinterSetting(QString filePath) : m_path(std::move(filePath)) {}

TEVRPrinterSetting& TEVRPrinterSetting::instance()
{
    static std::unique_ptr<TEVRPrinterSetting> shared;
    const QString path = filePathFor(app().BasePath(), app().ExeFile());
    // A changed path, such as a new BasePath, rebuilds the store; the new one starts at setting 0,
    // and references to the old store no longer point to a live object.
    if (!shared || shared->m_path != path)
        shared = std::make_unique<TEVRPrinterSetting>(path);
    return *shared;
}

QString TEVRPrinterSetting::filePathFor(const QString& basePath, const QString& exeFile)
{
    // No separator is added: base "/data/" with exe "raz-cli" gives "/data/raPrinter.INI".
    return basePath + QFileInfo(exeFile).fileName().left(2) + QStringLiteral("Printer.INI");
}

void TEVRPrinterSetting::setDefaultPrinterSource(std::function<QString()> source)
{
    defaultPrinterSource() = std::move(source);
}

QString TEVRPrinterSetting::systemDefaultPrinter()
{
    const auto& source = defaultPrinterSource();
    return source ? source() : QString();
}

TEVRPrinterSetting& TEVRPrinterSetting::select(int setting)
{
    m_setting = setting;
    return *this;
}

QString TEVRPrinterSetting::section() const
{
    return QStringLiteral("PrinterSetting") + QString::number(m_setting);
}

QString TEVRPrinterSetting::PrinterName() const
{
    const TMoxIniFile ini(m_path);
    // A key present with an empty value is returned as empty; only an absent key falls back, and
    // only setting 0 falls back to the system default.
    if (ini.valueExists(PrinterNameKey, section()))
        return ini.readText(PrinterNameKey, QString(), section()).trimmed();
    return m_setting == ReportsPrinter ? systemDefaultPrinter() : QString();
}

void TEVRPrinterSetting::setPrinterName(const QString& name)
{
    TMoxIniFile(m_path).writeText(PrinterNameKey, name.trimmed(), section());
}

QString TEVRPrinterSetting::PaperBinName() const
{
    // An absent bin reads as AutomaticBin, which choosePaperBin treats as no bin choice.
    return TMoxIniFile(m_path).readText(PaperBinNameKey, AutomaticBin, section());
}

void TEVRPrinterSetting::setPaperBinName(const QString& name)
{
    TMoxIniFile(m_path).writeText(PaperBinNameKey, name, section());
}

int TEVRPrinterSetting::PaperIndex() const
{
    // An absent index reads as 0.
    return TMoxIniFile(m_path).readInteger(PaperIndexKey, 0, section());
}

void TEVRPrinterSetting::setPaperIndex(int index)
{
    TMoxIniFile(m_path).writeInteger(PaperIndexKey, index, section());
}

} // namespace raz
