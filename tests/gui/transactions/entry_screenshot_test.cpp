/*
 * Saves a picture of each page of the registration entry window and of the inquiry entry window,
 * filled with sample values. Each test opens the process table, appends a row, lets NewRegtRecord
 * or NewInqRecord set it up under a control, writes field text and posts. It then shows the window
 * and hands it that control through LoadWorkList so the window reads the posted row. Nothing is
 * asserted; the saved files are the only output.
 */
#include "entry_fixture.h"

#include "gui/controls/cdv_page_control.h"
#include "gui/transactions/frm_inqu_entry.h"
#include "gui/transactions/frm_regu_entry.h"
#include "support/screenshots.h"


using namespace raz;
using namespace raz::test;

namespace {

// Pictures of every page of the entry windows, filled, for people to look at:
// build/screenshots/entry_*.png.
class EntryScreenshots : public EntryFixture {
protected:
    void SetUp() override
    {
        EntryFixture::SetUp();
        // Screenshot preparation runs after the fixture has built the process and transaction
        // module.
        prepareScreenshots();
    }
    // Every file gets the entry_ prefix and the .png suffix, so callers pass only the middle of
    // the name.
    static void save(QWidget* w, const QString& name) { saveScreenshot(w, QStringLiteral("entry_") + name + QStringLiteral(".png")); }
};

} // namespace

TEST_F(EntryScreenshots, EveryPageOfTheRegistrationWindowFilled)
{
    TCDVTable& t = tp().tblRegT();
    t.open();
    // Each pair is a field name and the text written into it through setText, in list order.
    // Section9 packs several fee lines into one value separated by bars.
    const QList<QPair<const char*, const char*>> values = {
        {"PlateTagCode", "W"}, {"VehVIN", "1HGCM82633A004352"}, {"VehYear", "2003"}, {"VehMake", "HONDA"},
        {"VehModel", "ACCORD"}, {"VehBody", "4D"}, {"VehType", "PA"}, {"VehicleStatus", "U"}, {"TradeYear", "1"},
        {"EmisStationNum", "BLK"}, {"VehOdom", "120000"}, {"VehOdomStatus", "A"}, {"SafetyInspCode", "49"},
        {"OwnDwellZIP", "CENTER"}, {"LienA2MiddleName", "IN1234567"}, {"VehCylinders", "OH"}, {"Own1Type", "I"},
        {"Own1LastName", "SMITH"}, {"Own1FirstName", "JOHN"}, {"Own1Character", "1234567890"},
        {"OwnA1Suffix", "01/15/1980"}, {"OwnAddress1", "100 MAIN ST"}, {"OwnZIP", "46201"}, {"OwnCity", "INDIANAPOLIS"},
        {"OwnState", "IN"}, {"OwnCounty", "49"}, {"Own2Type", "I"}, {"Own2LastName", "SMITH"}, {"Own2FirstName", "MARY"},
        {"Own2Character", "2345678901"}, {"LienNames", "1"}, {"Lien1LastName", "FIRST BANK"}, {"Lease1Id", "1 BANK PLAZA"},
        {"Lien1City", "INDIANAPOLIS"}, {"Lien1State", "IN"}, {"Lien1ZIP", "46204"}, {"InsEffDate", "05/01/2024"},
        {"InsCo", "STATE FARM"}, {"InsPolicy", "P12345"}, {"NotaryDate", "05/01/2024"}, {"Cost", "15000"},
        {"TradeAmount", "2000"}, {"RepDecal", "21000"}, {"Lien2FirstName", "2HGFA16598H512345"}, {"Lien2Amount", "2008"},
        {"Lien1Id", "HONDA"}, {"PrevVehGrossWeight", "PAS"}, {"RepPlateType", "49"}, {"Plate", "ABC123"},
        {"Section9", "FeeLine01=Title fee;15.00|FeeLine02=Registration fee;21.35|FeeLine03=Vehicle excise tax;112.50"},
        {"EFTAmount", "148.85"}, {"OwnSupp1", "C10442"}, {"MotorHomeChassis", "ST7781"}};
    // The row is appended before NewRegtRecord so the record is set up on the new row under SHOT1.
    t.append();
    tp().NewRegtRecord(QStringLiteral("SHOT1"));
    for (const auto& [f, v] : values)
        t.fieldByName(QString::fromLatin1(f))->setText(QString::fromLatin1(v));
    // The row is posted before the window exists, so LoadWorkList finds it stored.
    t.post();
    TfrmReguEntry w;
    w.show();
    // The window is made active before it is filled, so it is captured as the active window.
    QApplication::setActiveWindow(&w);
    w.LoadWorkList(QStringList{QStringLiteral("SHOT1=FALSE")});
    // Tax is calculated once before any page is captured, so every picture reflects it.
    w.CalculateTax();
    // Files are numbered from 1, so page index 0 is saved as registration_1.
    for (int i = 0; i < w.pages()->count(); ++i) {
        if (!w.pages()->isTabVisible(i))
            w.pages()->setTabVisible(i, true); // the documents page shows only for completed records
        w.pages()->setCurrentIndex(i);
        save(&w, QStringLiteral("registration_%1").arg(i + 1));
    }
}

TEST_F(EntryScreenshots, TheInquiryWindowFilled)
{
    TCDVTable& q = tp().tblInquiry();
    q.open();
    q.append();
    // The inquiry is set up under reference INQ1 with REG1 as the second argument, then filled and
    // posted like the registration row.
    tp().NewInqRecord(QStringLiteral("INQ1"), QStringLiteral("REG1"));
    for (const auto& [f, v] : QList<QPair<const char*, const char*>>{
             {"LicenseReq", "715JGC"}, {"PlateReq", "04"}, {"TransferOption", "V"}, {"MOX1", "N"}, {"MOX2", "N"}})
        q.fieldByName(QString::fromLatin1(f))->setText(QString::fromLatin1(v));
    q.post();
    TfrmInquEntry w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.LoadWorkList(QStringList{QStringLiteral("INQ1=FALSE")});
    save(&w, QStringLiteral("inquiry_1"));
}
