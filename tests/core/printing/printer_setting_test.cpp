/*
 * Checks the printer settings singleton. It stores one INI file in the program's base folder, and
 * each select(n) reads and writes a section named PrinterSetting<n>. A default printer comes from
 * an injectable source. Values are written through the settings object and read back with
 * TMoxIniFile, and written through TMoxIniFile and read back through the object, so both
 * directions of the file are covered.
 */
#include "app/mox_ini_file.h"
#include "printing/evr_printer_setting.h"
#include "support/app_root.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace raz::test {
namespace {

TEST(PrinterSetting, OneFileInTheBaseFolderWithASectionPerSetting)
{
    // Constructed before instance() so that app().BasePath(), which the file path is compared
    // against, is in place.
    AppRoot root;
    TEVRPrinterSetting& settings = TEVRPrinterSetting::instance();
    EXPECT_EQ(QFileInfo(settings.fileName()).fileName(), QStringLiteral("raPrinter.INI"));
    EXPECT_EQ(QFileInfo(settings.fileName()).absolutePath() + QLatin1Char('/'), app().BasePath());

    // Nothing set: the certificate printers have no address; the reports
    // printer is the system's default printer, paper chosen automatically.
    TEVRPrinterSetting::setDefaultPrinterSource([] { return QStringLiteral("Office Laser"); });
    // With the default source set, both certificate printers still report an empty name; only
    // ReportsPrinter falls back to the source.
    EXPECT_TRUE(settings.select(TEVRPrinterSetting::LongYear).PrinterName().isEmpty());
    EXPECT_TRUE(settings.select(TEVRPrinterSetting::ShortYear).PrinterName().isEmpty());
    EXPECT_EQ(settings.select(TEVRPrinterSetting::ReportsPrinter).PrinterName(), QStringLiteral("Office Laser"));
    EXPECT_EQ(settings.PaperBinName(), QStringLiteral("Automatically Select"));
    EXPECT_EQ(settings.PaperIndex(), 0);

    settings.select(1).setPrinterName(QStringLiteral("10.0.0.7:3001"));
    settings.select(0).setPrinterName(QStringLiteral("Front Desk"));
    // The paper setters act on the section chosen by the last select, here 0. That is why the
    // index is read back from PrinterSetting0.
    settings.setPaperBinName(QStringLiteral("Tray 2"));
    settings.setPaperIndex(259);
    TMoxIniFile file(settings.fileName());
    EXPECT_EQ(file.readText(QStringLiteral("PrinterName"), {}, QStringLiteral("PrinterSetting1")), QStringLiteral("10.0.0.7:3001"));
    EXPECT_EQ(file.readText(QStringLiteral("PrinterName"), {}, QStringLiteral("PrinterSetting0")), QStringLiteral("Front Desk"));
    EXPECT_EQ(file.readInteger(QStringLiteral("PaperIndex"), 0, QStringLiteral("PrinterSetting0")), 259);

    // Read straight from the file: another station's change shows at once.
    TMoxIniFile(settings.fileName()).writeText(QStringLiteral("PrinterName"), QStringLiteral("10.0.0.8"),
                                               QStringLiteral("PrinterSetting2"));
    // A value written behind the object's back by a separate TMoxIniFile shows on the next read,
    // so the object keeps no cached copy of the file.
    EXPECT_EQ(settings.select(2).PrinterName(), QStringLiteral("10.0.0.8"));
    EXPECT_EQ(settings.select(0).PaperBinName(), QStringLiteral("Tray 2"));
    // Clears the injected lambda so it does not outlive this test.
    TEVRPrinterSetting::setDefaultPrinterSource({});
}

TEST(PrinterSetting, FileNameTakesTheProgramsFirstTwoLetters)
{
    // The file name is the first two letters of the program's file name, "ra" from "raz", followed
    // by Printer.INI and appended to the given base path.
    EXPECT_EQ(TEVRPrinterSetting::filePathFor(QStringLiteral("/d/DATA/BASE/"), QStringLiteral("/opt/raz/bin/raz")),
              QStringLiteral("/d/DATA/BASE/raPrinter.INI"));
    // A bare program name with no folder gives the same two letters.
    EXPECT_EQ(TEVRPrinterSetting::filePathFor(QStringLiteral("/b/"), QStringLiteral("raz-cli")),
              QStringLiteral("/b/raPrinter.INI"));
}

} // namespace
} // namespace raz::test
