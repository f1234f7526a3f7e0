#pragma once

#include <QString>
#include <functional>

namespace raz {

// The printer settings file: "<first two letters of the program>Printer.INI"
// in the base data folder ("raPrinter.INI"), one section "PrinterSetting" + N
// per printer setting. Every read and write goes straight to the file.
//
// Settings in use: 0 the reports printer (a printer name and its paper bin),
// 1 the "Long Year" certificate printer, 2 the "Short Year" certificate
// printer (each a network address, "host" or "host:port").
class TEVRPrinterSetting {
public:
    enum Setting { ReportsPrinter = 0, LongYear = 1, ShortYear = 2 };
    static inline const QString AutomaticBin = QStringLiteral("Automatically Select");

    // A store over an explicit file, re-targeted to setting 0.
    explicit TEVRPrinterSetting(QString filePath);

    // The one shared store over the active data root's file (created on first
    // use, following the application object when it is replaced).
    static TEVRPrinterSetting& instance();
    // basePath + the executable name's first two characters + "Printer.INI".
    static QString filePathFor(const QString& basePath, const QString& exeFile);

    // Where the system's default printer's name comes from (the reports
    // printer's default); installed by the program that can ask the system.
    static void setDefaultPrinterSource(std::function<QString()> source);
    static QString systemDefaultPrinter();

    const QString& fileName() const { return m_path; }
    // Re-targets the store to a setting number; returns the store.
    TEVRPrinterSetting& select(int setting);
    int setting() const { return m_setting; }
    QString section() const;

    // Setting 0: the system's default printer when absent. Settings 1 and 2:
    // empty when absent (an address must be set before a certificate prints).
    QString PrinterName() const;
    void setPrinterName(const QString& name);
    QString PaperBinName() const;
    void setPaperBinName(const QString& name);
    int PaperIndex() const;
    void setPaperIndex(int index);

private:
    QString m_path;
    int m_setting = ReportsPrinter;
};

} // namespace raz
