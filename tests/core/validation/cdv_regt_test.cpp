/*
 * Runs the engine against a full registration record and a rule profile read from a data file. The
 * fixture opens a new RegT row and builds a window with three page objects and a few fake
 * controls. It installs the ZIP and custom validation callbacks, binds scheme, table and window,
 * registers each page as a container and runs INIT before switching the engine on. Tests change
 * fields through type, which mimics a control, and read the results as display text, field states
 * and page visibility.
 */
#include "cdv_fixture.h"

#include "regt_columns.h"

using namespace raz;
using test::FakeControl;

namespace {

// A RegT record bound to an engine running a profile of a hundred rules
// (data/regt_rules.txt): sections, maps and group rules working together.
class RegtRulesTest : public test::StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        TCDVErrorLog::instance().setFolder(root.file(QStringLiteral("LOGS")));
        scheme.setProfileName(QStringLiteral(RAZ_SOURCE_DIR "/tests/core/validation/data/regt_rules.txt"));
        // Setup stops if the profile failed to load or has parse problems, so later failures point
        // at the rules rather than the parser.
        ASSERT_TRUE(scheme.profile() && scheme.profileError().isEmpty());
        ASSERT_TRUE(scheme.profile()->problems().isEmpty());

        test::openNewRegt(table, enc);
        // Id 1 is the key the posting test reads the row back by.
        table.fieldByName(QStringLiteral("Id"))->setValue(1);
        // The bad condition code makes VehCond fail its check, which the INIT test expects among
        // the errors.
        table.fieldByName(QStringLiteral("VehCond"))->setAsString(QStringLiteral("Q")); // not a condition code

        window.setObjectName(QStringLiteral("frmRegEntry"));
        for (const char* name : {"tsIndividual", "tsBusiness", "tsLease"}) {
            auto* page = new QObject(&window);
            page->setObjectName(QString::fromLatin1(name));
            pages << page;
        }
        // The first-name edit and its label share one field, so a state change reaches both. The
        // label kind is coloured from the scheme's label colours.
        firstName = new FakeControl(pages[0], QStringLiteral("edtOwn1FirstName"), QStringLiteral("Own1FirstName"));
        firstNameLabel = new FakeControl(pages[0], QStringLiteral("lblOwn1FirstName"), QStringLiteral("Own1FirstName"), cdvkind::Label);
        ownId = new FakeControl(pages[1], QStringLiteral("edtOwn1ID"), QStringLiteral("Own1ID"));
        // City is a combo box, so it receives the item list and index that the ZIP rule produces.
        city = new FakeControl(&window, QStringLiteral("cbOwnCity"), QStringLiteral("OwnCity"), cdvkind::ComboBox);
        zip = new FakeControl(&window, QStringLiteral("edtOwnZIP"), QStringLiteral("OwnZIP"));
        leaseName = new FakeControl(pages[2], QStringLiteral("edtLeaseName"), QStringLiteral("LeaseName"));

        // The callback recognises only ZIPs beginning with 46204 and fills the city, state and
        // county for them. Any other ZIP clears the cities and state and sets index to -1. On a
        // match, index is left as the engine passed it.
        engine.setOnZipExplosion([](TCDV&, const QString& z, QStringList& cities, QString& state, QString& county, int& index) {
            if (z.startsWith(QLatin1String("46204"))) {
                cities = QStringList({"INDIANAPOLIS"});
                state = QStringLiteral("IN");
                county = QStringLiteral("MARION");
            } else {
                cities.clear();
                index = -1;
                state.clear();
            }
        });
        // The check passes only for the rule named EmissionCheck, and only when EmisInspInd is N
        // or Y; any other rule name fails.
        engine.setOnCustomValidation([this](TCDV& e, const QString& name, bool& valid) {
            valid = name == QLatin1String("EmissionCheck")
                && QStringList({"N", "Y"}).contains(e.valueOf(QStringLiteral("EmisInspInd")));
        });
        engine.setCDVScheme(&scheme);
        engine.setTable(&table);
        engine.AttachWindow(&window);
        // The pages are added after AttachWindow and before INIT runs, so INIT runs with the pages
        // already known to the engine.
        for (QObject* page : pages)
            engine.AddContainer(page, 0, 1);
        engine.ExecuteSection(QStringLiteral("INIT frmRegEntry"));
        engine.setActive(true);
    }
    void TearDown() override
    {
        TCDVErrorLog::instance().setFolder(QString());
        StorageFixture::TearDown();
    }

    // What a control does: report the typed value, then write it into the record.
    void type(const QString& field, const QString& value)
    {
        engine.ControlChanged(field, value, true);
        table.fieldByName(field)->setText(value);
    }
    QString v(const char* name) const { return table.fieldByName(QString::fromLatin1(name))->displayText(); }
    TCDVFieldState state(const char* name) const { return engine.findField(QString::fromLatin1(name))->state(); }
    // A page never hidden has no "visible" property set.
    bool shown(int page) const
    {
        const QVariant visible = pages[page]->property("visible");
        return !visible.isValid() || visible.toBool();
    }

    test::ScriptedPrompt prompt;
    TCDVEncBase enc;
    TCDVScheme scheme;
    TCDVTable table;
    TCDV engine;
    QObject window;
    QList<QObject*> pages;
    FakeControl *firstName, *firstNameLabel, *ownId, *city, *zip, *leaseName;
};

} // namespace

TEST_F(RegtRulesTest, TheInitSectionSetsDefaultsStatesAndFirstMessages)
{
    // Every value checked here comes from INIT alone; no field has been typed yet.
    EXPECT_EQ(v("MsgInd"), QStringLiteral("MANM"));
    EXPECT_EQ(v("InsType"), QStringLiteral("N"));
    EXPECT_EQ(v("StateCode"), QStringLiteral("IN01"));
    EXPECT_EQ(v("VehAxle"), QStringLiteral("N"));
    EXPECT_EQ(state("MOX3"), TCDVFieldState::hidden);
    EXPECT_EQ(state("TitleNum"), TCDVFieldState::disabled);
    EXPECT_TRUE(engine.findField(QStringLiteral("MOXL1"))->readOnly);
    // The owner-type map has no entry for an empty type: its default shows both pages.
    EXPECT_TRUE(shown(0) && shown(1));
    // The plate map's template names the padded key; a short VIN asks for an override.
    EXPECT_EQ(v("MOXL5"), QStringLiteral("Plate __"));
    // An empty VIN falls in the short range. Later, a 17-character VIN clears the override and a
    // 21-character one gives "VIN too long".
    EXPECT_EQ(state("VINOverride"), TCDVFieldState::required);
    EXPECT_EQ(v("Msg1"), QStringLiteral("Short VIN: override needed"));

    const QStringList errors = engine.errors();
    // At least three errors are expected, because VehVIN, VehCond and InsPolicy are each checked
    // below.
    ASSERT_GE(errors.size(), 3);
    EXPECT_EQ(errors[0], QStringLiteral("VehVIN: requirement was failed.")); // main fields first
    EXPECT_TRUE(errors.contains(QStringLiteral("VehCond: other validation was failed.")));
    EXPECT_TRUE(errors.contains(QStringLiteral("InsPolicy: requirement was failed."))); // only one of two, none given
    EXPECT_FALSE(errors.contains(QStringLiteral("EmisInspInd: other validation was failed.")));
    EXPECT_EQ(engine.ContainerInvalidCount(&window), 2); // of the fields with controls, OwnCity and OwnZIP
    // The rules switched the ZIP control to on-exit validation, away from the immediate type the
    // fake starts with.
    EXPECT_EQ(zip->validateType, TCDVValidateType::cvtOnExit);
    // The mask of five digits, a dash and four digits comes from the profile and is set on the
    // table field.
    EXPECT_EQ(table.fieldByName(QStringLiteral("OwnZIP"))->editMask(), QStringLiteral("99999\\-9999"));
    // INIT raised no prompt and wrote nothing to the error log.
    EXPECT_TRUE(prompt.said().isEmpty()) << qPrintable(prompt.texts().join('\n'));
    EXPECT_TRUE(TCDVErrorLog::instance().lines().isEmpty()) << qPrintable(TCDVErrorLog::instance().lines().join('\n'));
}

TEST_F(RegtRulesTest, OwnerTypeMapSwitchesBetweenIndividualAndBusiness)
{
    // The first name is filled before the type switch so the test can see the disabling rule clear
    // it.
    type(QStringLiteral("Own1FirstName"), QStringLiteral("JOHN"));
    type(QStringLiteral("Own1Type"), QStringLiteral("C"));
    EXPECT_EQ(state("Own1FirstName"), TCDVFieldState::disabled);
    EXPECT_EQ(v("Own1FirstName"), QString()); // disabled fields are cleared at once
    EXPECT_EQ(state("Own1ID"), TCDVFieldState::required);
    EXPECT_EQ(v("MOX2"), QStringLiteral("CORP"));
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1));
    EXPECT_EQ(firstName->state, TCDVFieldState::disabled);
    // Own1ID is now required and empty, so the edit takes the scheme's invalid colour.
    // colorFromWindows turns that colour into this QColor, as the scheme test shows.
    EXPECT_EQ(ownId->color, QColor(255, 255, 183));

    type(QStringLiteral("Own1ID"), QStringLiteral("12345678"));
    EXPECT_TRUE(engine.errors().contains(QStringLiteral("Own1ID: requirement was failed."))); // 9 characters needed
    type(QStringLiteral("Own1ID"), QStringLiteral("123456789"));
    EXPECT_FALSE(engine.errors().contains(QStringLiteral("Own1ID: requirement was failed.")));
    EXPECT_NE(table.fieldByName(QStringLiteral("Own1ID"))->value().toString(), QStringLiteral("123456789")); // stored encrypted

    type(QStringLiteral("Own1Type"), QStringLiteral("I"));
    EXPECT_EQ(state("Own1FirstName"), TCDVFieldState::required);
    // Own1FirstName is still empty after the clear above, so as a required field it is invalid.
    // Its label takes LabelColors.ColorInvalid, 128, which becomes QColor(128, 0, 0).
    EXPECT_EQ(firstNameLabel->color, QColor(128, 0, 0));
    EXPECT_EQ(v("MOX2"), QStringLiteral("IND"));
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
}

TEST_F(RegtRulesTest, LienGroupsOccurrencesAndSecondOwnerReactTogether)
{
    // A lien name alone makes the rest of its group required.
    type(QStringLiteral("Lien1LastName"), QStringLiteral("FIRST BANK"));
    for (const char* f : {"Lien1Address", "Lien1City", "Lien1State", "Lien1ZIP"})
        EXPECT_EQ(state(f), TCDVFieldState::required) << f;
    // LienNames becomes 1 with the first lien name filled, as OwnNames becomes 2 below once both
    // owner last names are filled.
    EXPECT_EQ(v("LienNames"), QStringLiteral("1"));
    type(QStringLiteral("Lien1Address"), QStringLiteral("1 MAIN ST"));
    type(QStringLiteral("Lien1City"), QStringLiteral("GARY"));
    type(QStringLiteral("Lien1State"), QStringLiteral("IN"));
    type(QStringLiteral("Lien1ZIP"), QStringLiteral("46401"));
    // Once every field of the group holds a value the group returns to optional, the name
    // included.
    for (const char* f : {"Lien1LastName", "Lien1Address", "Lien1ZIP"})
        EXPECT_EQ(state(f), TCDVFieldState::optional) << f;
    // None of the second lien group's fields was filled, so it stays optional.
    EXPECT_EQ(state("Lien2LastName"), TCDVFieldState::optional);

    type(QStringLiteral("Own1LastName"), QStringLiteral("SMITH"));
    type(QStringLiteral("Own2LastName"), QStringLiteral("DOE"));
    EXPECT_EQ(state("Own2Type"), TCDVFieldState::required);
    EXPECT_EQ(state("Own2FirstName"), TCDVFieldState::required);
    EXPECT_EQ(v("OwnNames"), QStringLiteral("2"));
    // UsrFullName takes the first owner's last name, not the second's.
    EXPECT_EQ(v("UsrFullName"), QStringLiteral("SMITH"));
}

TEST_F(RegtRulesTest, VinLengthPlateMapAndZipExplosion)
{
    // A 17-character VIN clears both the override requirement and Msg1, and leaves VINOverride
    // with no actLimitTo action.
    type(QStringLiteral("VehVIN"), QStringLiteral("1FTRX18L1XKA12345"));
    EXPECT_EQ(state("VINOverride"), TCDVFieldState::optional);
    EXPECT_EQ(v("Msg1"), QString());
    EXPECT_EQ(engine.findField(QStringLiteral("VINOverride"))->actionIndex(QStringLiteral("actLimitTo")), -1);
    // At 21 characters the VIN is past full length and gets the too-long message.
    type(QStringLiteral("VehVIN"), QStringLiteral("1FTRX18L1XKA123456789"));
    EXPECT_EQ(v("Msg1"), QStringLiteral("VIN too long"));

    // Plate code L selects the lease entry of the plate map, so the lease name is required and the
    // plate template text changes.
    type(QStringLiteral("PlateTagCode"), QStringLiteral("L"));
    EXPECT_EQ(state("LeaseName"), TCDVFieldState::required);
    EXPECT_EQ(v("MOXL5"), QStringLiteral("Lease"));
    EXPECT_EQ(leaseName->color, QColor(255, 255, 183));
    type(QStringLiteral("LeaseName"), QStringLiteral("ACME LEASING"));
    // Leaving the lease entry undoes its rules: the lease name typed just before is cleared, not
    // kept.
    type(QStringLiteral("PlateTagCode"), QStringLiteral("TR"));
    EXPECT_EQ(state("LeaseName"), TCDVFieldState::optional);
    EXPECT_EQ(v("LeaseName"), QString());
    EXPECT_EQ(state("PlateReserved"), TCDVFieldState::required);
    EXPECT_EQ(v("MOXL5"), QStringLiteral("Transfer"));
    EXPECT_FALSE(shown(2));

    type(QStringLiteral("OwnAddress1"), QStringLiteral("100 N SENATE AVE"));
    // 46204 matches the callback, which fills city, state and county. Copy rules then carry these
    // and the typed address into the dwelling fields.
    type(QStringLiteral("OwnZIP"), QStringLiteral("46204"));
    EXPECT_EQ(v("OwnCity"), QStringLiteral("INDIANAPOLIS"));
    EXPECT_EQ(v("OwnState"), QStringLiteral("IN"));
    EXPECT_EQ(v("OwnCounty"), QStringLiteral("MARION"));
    EXPECT_EQ(v("OwnDwellCity"), QStringLiteral("INDIANAPOLIS")); // copy rules on the exploded fields
    EXPECT_EQ(v("OwnDwellState"), QStringLiteral("IN"));
    EXPECT_EQ(v("OwnDwellAddress1"), QStringLiteral("100 N SENATE AVE"));
    // The combo gets the callback's single city as its items, selected at index 0.
    EXPECT_EQ(city->items, QStringList({"INDIANAPOLIS"}));
    EXPECT_EQ(city->itemIndex, 0);
}

TEST_F(RegtRulesTest, ACompleteRecordIsValidAndPostsEncrypted)
{
    const QList<QPair<QString, QString>> entries = {
        {"VehVIN", "1FTRX18L1XKA12345"}, {"VehMake", "FORD"},      {"VehYear", "2020"},
        {"VehBody", "4D"},               {"Own1Type", "I"},        {"Own1FirstName", "JOHN"},
        {"Own1LastName", "SMITH"},       {"OwnAddress1", "1 MAIN"}, {"OwnZIP", "46204"},
        {"PlateTagCode", "PA"},          {"InsPolicy", "P-1"},     {"VehCond", "N"},
        {"Own1ID", "123-45-6789"},
    };
    // Each entry goes through type in the listed order, so the rules fire as each field is filled.
    for (const auto& [field, value] : entries)
        type(field, value);
    EXPECT_EQ(state("InsAgent"), TCDVFieldState::disabled);
    // The plate template now holds the key PA where the padding showed at INIT.
    EXPECT_EQ(v("MOXL5"), QStringLiteral("Plate PA"));
    EXPECT_TRUE(engine.errors().isEmpty()) << qPrintable(engine.errors().join('\n'));

    engine.ValidateRecord(true);
    // GetErrors returns true here when the whole record passed, so its result reads as success,
    // not as "has errors".
    EXPECT_TRUE(engine.GetErrors()) << qPrintable(engine.errors().join('\n'));
    EXPECT_EQ(engine.ContainerInvalidCount(&window), 0);

    // Q fails the EmissionCheck custom rule, which accepts only N or Y, and it is then the
    // record's only error.
    type(QStringLiteral("EmisInspInd"), QStringLiteral("Q"));
    EXPECT_EQ(engine.errors(), QStringList({"EmisInspInd: other validation was failed."}));
    type(QStringLiteral("EmisInspInd"), QStringLiteral("Y"));

    // Posting writes the row. Reading it back by Id 1 shows Own1ID stored in a form containing "="
    // and OwnCity stored as plain text.
    table.post();
    const QString stored = db().scalar(QStringLiteral("select Own1ID from company.RegT where Id = 1")).toString();
    EXPECT_TRUE(stored.contains(QLatin1Char('=')));
    EXPECT_EQ(db().scalar(QStringLiteral("select OwnCity from company.RegT where Id = 1")).toString(), QStringLiteral("INDIANAPOLIS"));
    EXPECT_TRUE(TCDVErrorLog::instance().lines().isEmpty()) << qPrintable(TCDVErrorLog::instance().lines().join('\n'));
}
