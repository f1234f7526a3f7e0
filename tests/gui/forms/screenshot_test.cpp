/*
 * Renders three working-window frameworks (entry, list and maintenance) over a table of 40 sample
 * rows and saves each as a PNG. The fixture fills the table and sets a profile with a Name setting
 * for two of the windows. The static fields() builds one shared page of bound controls that each
 * window subclass places in its own area. Each subclass sets up its data and engine in its
 * constructor, so the tests only construct, adjust and save.
 */
#include "forms_fixture.h"

#include "data/field.h"
#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_date_edit.h"
#include "gui/controls/cdv_db_edit.h"
#include "gui/controls/cdv_label.h"
#include "gui/controls/cdv_page_control.h"
#include "gui/controls/cdv_tab_sheet.h"
#include "gui/forms/custom_data_entry_form.h"
#include "gui/forms/custom_entry_form.h"
#include "gui/forms/custom_list_form.h"
#include "gui/forms/grid_prefs.h"
#include "support/screenshots.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"

#include <QFormLayout>
#include <QListWidget>
#include <QVBoxLayout>

using namespace raz;
using namespace raz::test;

namespace {

// Pictures of the working-window frameworks for people to look at: build/screenshots/forms_*.png.
class FormsScreenshotTest : public FormsFixture {
protected:
    void SetUp() override
    {
        FormsFixture::SetUp();
        prepareScreenshots();
        // Forty rows with controls D1001 to D1040; every fourth row has no owner name and every
        // fifth carries an error message, e.g. row 4 is D1004 with no name, row 5 is D1005 named
        // OWNER 5 with the message, and row 20 has both.
        for (int i = 1; i <= 40; ++i)
            addRow(i, QStringLiteral("D%1").arg(1000 + i), i % 4 ? QStringLiteral("OWNER %1").arg(i) : QString(),
                   i % 5 ? QString() : QStringLiteral("E0123 VIN CHECK DIGIT IS INVALID"));
        // Re-reads the table so it holds the rows just added before any window queries it.
        table.refresh();
        // The INIT sections are keyed by the object names frmScreenEntry and frmScreenMaint, so
        // only those two windows pick up the actRequire=Name setting.
        setProfile(QStringLiteral("[INIT frmScreenEntry]\nactRequire=Name\n[INIT frmScreenMaint]\nactRequire=Name\n[END]\n"));
    }
    static void save(QWidget* w, const char* name) { saveScreenshot(w, QStringLiteral("forms_") + QLatin1String(name)); }
    // A page with a few validated fields bound to the window's source.
public:
    // Builds a page control whose Vehicle tab holds a name edit with a buddy label, a status combo
    // over three coded descriptions, a date edit on MOX4 and a Lease check box without a data
    // source, plus an empty Owner tab; the caller puts the returned widget into its layout.
    static QWidget* fields(TDataSource* source, QWidget* parent)
    {
        auto* pages = new TCDVPageControl(parent);
        auto* page = new TCDVTabSheet;
        page->setObjectName(QStringLiteral("tsMain"));
        auto* form = new QFormLayout(page);
        auto* name = new TCDVDBEdit(page);
        name->setObjectName(QStringLiteral("edtName"));
        name->setDataSource(source);
        name->setDataField(QStringLiteral("Name"));
        auto* label = new TCDVLabel(QStringLiteral("Owner Name:"), page);
        label->setBuddy(name);
        form->addRow(label, name);
        auto* status = new TCDVDBComboBox(page);
        status->setObjectName(QStringLiteral("cbStatus"));
        status->setCDVComboType(TCDVComboType::cbtShowCode);
        status->setItems({QStringLiteral("I"), QStringLiteral("R"), QStringLiteral("T")});
        status->setDescriptions({QStringLiteral("Incomplete"), QStringLiteral("Ready to Send"), QStringLiteral("Completed")});
        status->setDataSource(source);
        status->setDataField(QStringLiteral("TransactionStatus"));
        form->addRow(QStringLiteral("Status:"), status);
        auto* date = new TCDVDBDateEdit(page);
        date->setObjectName(QStringLiteral("edtDate"));
        date->setDataSource(source);
        date->setDataField(QStringLiteral("MOX4"));
        form->addRow(QStringLiteral("Date:"), date);
        auto* check = new TCDVDBCheckBox(QStringLiteral("Lease"), page);
        check->setObjectName(QStringLiteral("chkLease"));
        form->addRow(QString(), check);
        pages->addTab(page, QStringLiteral("&Vehicle"));
        pages->addTab(new TCDVTabSheet, QStringLiteral("&Owner"));
        return pages;
    }
};

// Entry window whose record validation is the engine's error check.
class ScreenEntry : public TCustomEntryForm {
public:
    explicit ScreenEntry(TCDV* engine)
    {
        setObjectName(QStringLiteral("frmScreenEntry"));
        setWindowTitle(QStringLiteral("Registration Data entry"));
        // The fields page is added before setEngine, so its controls already exist when the engine
        // is attached.
        entryArea()->layout()->addWidget(FormsScreenshotTest::fields(dataSource(), entryArea()));
        setEngine(engine, QStringLiteral("Control"), QStringLiteral("MOXL1"));
        resize(900, 520);
    }
    bool ValidateRecord() override { return engine()->GetErrors(nullptr); }
};

// List window over the same Work.Db rows keyed by Control; its columns come from grid preferences
// that the ListWindow test writes before building it.
class ScreenList : public TCustomListForm {
public:
    ScreenList() : TCustomListForm(QStringLiteral("frmScreenList"))
    {
        setWindowTitle(QStringLiteral("Title and Registration"));
        setKeyColumn(QStringLiteral("Control"));
        setBaseStatement(QStringLiteral("dbCompany"), QStringLiteral("select * from \"Work.Db\""));
        resize(900, 520);
    }
};

// Maintenance window: fields go into the edit area, then the query, engine and openData, so it
// shows data as soon as it is built.
class ScreenMaint : public TCustomDataEntryForm {
public:
    explicit ScreenMaint(TCDV* engine) : TCustomDataEntryForm(QStringLiteral("frmScreenMaint"))
    {
        setWindowTitle(QStringLiteral("Owner Maintenance"));
        auto* layout = new QVBoxLayout(editArea());
        layout->addWidget(FormsScreenshotTest::fields(dataSource(), editArea()));
        setQuerySource(QStringLiteral("dbCompany"), QStringLiteral("select * from \"Work.Db\""));
        setEngine(engine);
        openData();
        resize(900, 600);
    }
};

TEST_F(FormsScreenshotTest, EntryWindow)
{
    ScreenEntry window(&engine);
    // Three work-list entries in control=flag form; row 1 (D1004) is made current so the picture
    // shows a selected entry.
    window.LoadWorkList(QStringList{QStringLiteral("D1001=TRUE"), QStringLiteral("D1004=FALSE"), QStringLiteral("D1005=FALSE")});
    window.workList()->setCurrentRow(1);
    save(&window, "entry_window.png");
}

TEST_F(FormsScreenshotTest, ListWindow)
{
    // Grid preferences for frmScreenList go into userprefs.ini before the window exists, giving
    // Control, Name and Msg1 columns with widths 90, 200 and 300 and their captions.
    TGridPrefs::write(*app().namedIni(QStringLiteral("userprefs.ini")), QStringLiteral("frmScreenList"),
                      {QStringLiteral("Control=90;A;Control No;;F"), QStringLiteral("Name=200;;Owner;;F"),
                       QStringLiteral("Msg1=300;;First Message;;F")});
    ScreenList window;
    // Opens the list so the grid is filled before the picture is taken.
    window.openList();
    save(&window, "list_window.png");
}

TEST_F(FormsScreenshotTest, MaintenanceWindow)
{
    ScreenMaint window(&engine);
    save(&window, "maintenance_window.png");
}

} // namespace
