/*
 * Exercises the validation engine (TCDV) against a seven-column table, covering these areas:
 * binding fields to controls, per-field messages and ranges, refresh painting and counts, change
 * notices, read-only mode, maps, the error log, scrolling, disable actions, reports, tab pages,
 * flags, the activity list and runaway rules. Most tests load rule sections with setProfile, bind
 * fake controls with addControl and attach, and then drive the engine through RunSection,
 * ExecuteSection, Refresh or change notices. They check field state, fake control properties, the
 * prompt and the log file. In these tests controls are created before attach() binds them, and
 * containers are registered with AddContainer after it.
 */
#include "cdv_fixture.h"

#include "app/clock.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>

using namespace raz;
using test::FakeControl;
using test::FakePage;
using test::FakeTabs;

namespace {

// Gives every test the same column layout, so the field order is fixed: index 0 is Name and index
// 6 is Notes.
class EngineTest : public test::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Only the String columns carry a length (Name 20, Code 4); the other types are created
        // without one.
        makeTable({{"Name", TFieldType::String, 20},
                   {"Code", TFieldType::String, 4},
                   {"Count", TFieldType::Integer},
                   {"Price", TFieldType::Currency},
                   {"Ratio", TFieldType::Float},
                   {"When", TFieldType::Date},
                   {"Notes", TFieldType::Memo}});
    }
};

} // namespace

// Covers field creation and index checks, then hint and caption sets, container membership, and
// how rebinding drops and rebuilds control lists.
TEST_F(EngineTest, BindingMakesOneFieldPerColumnAndAttachingBindsNestedControls)
{
    EXPECT_EQ(engine.fields().count(), 7);
    EXPECT_EQ(engine.fields().at(0)->fieldName, QStringLiteral("Name"));
    EXPECT_EQ(engine.fields().at(6)->fieldName, QStringLiteral("Notes"));
    // The field lookup ignores case, so "count" finds Count, and a field that no rule has touched
    // starts out optional.
    EXPECT_EQ(field("count").state(), TCDVFieldState::optional);
    // Index checking applies both on read and on write: -1 throws RazError in both cases.
    EXPECT_THROW(engine.fields().at(-1), RazError);
    EXPECT_THROW(engine.fields().set(-1, nullptr), RazError);

    // The section headers are matched without regard to case, so "test hints" selects "[Test
    // HINTS]" and "Test Captions" selects "[Test CAPTIONS]".
    setProfile(QStringLiteral("[Test HINTS]\nedtName=Owner name\nlblName=ignored by the label\n"
                              "[Test CAPTIONS]\nlblName=Name:\n[END]\n"));
    engine.setHintSet(QStringLiteral("test hints"));
    engine.setCaptionSet(QStringLiteral("Test Captions"));

    QObject panel(&window);
    panel.setObjectName(QStringLiteral("pnlOwner"));
    FakeControl* edit = addControl(QStringLiteral("edtName"), QStringLiteral("Name"), cdvkind::Edit, &panel);
    FakeControl* label = addControl(QStringLiteral("lblName"), QStringLiteral("Name"), cdvkind::Label, &panel);
    FakeControl* lone = addControl(QStringLiteral("btnHelp"), QString(), cdvkind::Edit);
    FakeControl* nested = new FakeControl(edit, QStringLiteral("inner"), QStringLiteral("Code")); // inside a control: not scanned
    attach();
    // The panel is registered after attach, so each control on it ends up listed under two
    // containers: the window and the panel.
    engine.AddContainer(&panel);

    EXPECT_EQ(field("Name").controls.count(), 2);
    EXPECT_EQ(field("Name").controls.at(0)->containers().size(), 2); // the window and the panel
    // Code gets no control, because the only control that names it sits inside another control.
    EXPECT_EQ(field("Code").controls.count(), 0);
    EXPECT_EQ(engine.controlsWithoutField().count(), 1);
    EXPECT_EQ(edit->engine, &engine);
    EXPECT_EQ(lone->engine, &engine);
    EXPECT_EQ(nested->engine, nullptr);
    EXPECT_EQ(edit->hint, QStringLiteral("Owner name"));
    EXPECT_EQ(label->caption, QStringLiteral("Name:"));
    EXPECT_EQ(edit->caption, QStringLiteral("<unset>")); // not in the caption set: left alone

    // Attaching another window forgets the controls; switching UIMode on does too.
    QObject other;
    engine.AttachWindow(&other);
    EXPECT_EQ(field("Name").controls.count(), 0);
    // Re-attaching the first window scans it again and binds both Name controls anew.
    engine.AttachWindow(&window);
    EXPECT_EQ(field("Name").controls.count(), 2);
    engine.setUIMode(true);
    EXPECT_EQ(field("Name").controls.count(), 0);
    // Turning on UIMode also empties the list of registered containers, not only the per-field
    // control lists.
    EXPECT_EQ(engine.containers().count(), 0);
}

// Table-driven check of validateField: each row sets up a field and a pending value, then expects
// either a valid result or one exact message.
TEST_F(EngineTest, FieldValidationMessagesAndRanges)
{
    // Every field of a case is assigned on each pass, so no setting is carried over from the row
    // before.
    struct Case {
        const char* field;
        TCDVFieldState state;
        const char* value;
        const char* min;
        const char* max;
        int minLen, maxLen;
        // When true, marks the actLimitTo status as failed, which stands for a check that did not
        // pass.
        bool failedCheck;
        const char* message; // empty: valid
    };
    // The rows show the precedence. A required field reports only its requirement, even with a
    // failed check or a short length. The range is tested before the length: Count "0" with
    // minimum "1" and minLength 3 reports range. A number bound is compared as a number: 10 > 9
    // fails. Price 12.2 < 12.25 fails.
    const Case cases[] = {
        // A required field holding a value but failing a check reports the requirement.
        {"Name", TCDVFieldState::required, "SMITH", "", "", 0, 0, true, "Name: requirement was failed."},
        {"Name", TCDVFieldState::required, "", "", "", 0, 0, false, "Name: requirement was failed."},
        {"Name", TCDVFieldState::required, "SMITH", "", "", 0, 0, false, ""},
        {"Name", TCDVFieldState::optional, "SMITH", "", "", 0, 0, true, "Name: other validation was failed."},
        {"Name", TCDVFieldState::optional, "", "", "", 0, 0, false, ""},
        // An optional empty value with a numeric minimum above 0 is out of range.
        {"Count", TCDVFieldState::optional, "", "1", "", 0, 0, false, "Count: Data is out of range."},
        {"Count", TCDVFieldState::optional, "5", "1", "9", 0, 0, false, ""},
        {"Count", TCDVFieldState::optional, "10", "1", "9", 0, 0, false, "Count: Data is out of range."},
        {"Count", TCDVFieldState::optional, "10", "abc", "", 0, 0, false, ""}, // a bound that is no number is 0
        // Strings compare as text: "10" < "9".
        {"Name", TCDVFieldState::optional, "10", "", "9", 0, 0, false, ""},
        {"Name", TCDVFieldState::optional, "B", "C", "", 0, 0, false, "Name: Data is out of range."},
        {"Price", TCDVFieldState::optional, "12.5", "12.25", "100", 0, 0, false, ""},
        {"Price", TCDVFieldState::optional, "12.2", "12.25", "", 0, 0, false, "Price: Data is out of range."},
        {"Ratio", TCDVFieldState::optional, "0.5", "", "0.25", 0, 0, false, "Ratio: Data is out of range."},
        {"When", TCDVFieldState::optional, "03/15/2026", "01/01/2026", "12/31/2026", 0, 0, false, ""},
        {"When", TCDVFieldState::optional, "03/15/2025", "01/01/2026", "", 0, 0, false, "When: Data is out of range."},
        {"Notes", TCDVFieldState::optional, "zzz", "a", "b", 0, 0, false, ""}, // memo: always in range
        // Lengths: the range is tested first.
        {"Code", TCDVFieldState::optional, "AB", "", "", 3, 0, false, "Code: Data length requirement not met."},
        {"Code", TCDVFieldState::optional, "ABC", "", "", 3, 3, false, ""},
        {"Name", TCDVFieldState::optional, "ABCD", "", "", 0, 3, false, "Name: Data length requirement not met."},
        {"Count", TCDVFieldState::optional, "0", "1", "", 3, 0, false, "Count: Data is out of range."},
        {"Code", TCDVFieldState::required, "AB", "", "", 3, 0, false, "Code: requirement was failed."},
        // Disabled and hidden fields are valid whatever they hold.
        {"Name", TCDVFieldState::disabled, "", "A", "", 0, 0, true, ""},
        {"Name", TCDVFieldState::hidden, "", "", "", 5, 0, true, ""},
    };
    for (const Case& c : cases) {
        TCDVField& f = field(QString::fromLatin1(c.field));
        f.setState(c.state);
        f.minimum = QString::fromLatin1(c.min);
        f.maximum = QString::fromLatin1(c.max);
        f.minLength = c.minLen;
        f.maxLength = c.maxLen;
        f.setStatus(QStringLiteral("actLimitTo"), c.failedCheck);
        f.pendingValue = QString::fromLatin1(c.value);
        // validateField returns true exactly when it leaves the message empty, so both lines check
        // the same outcome from two sides.
        EXPECT_EQ(engine.validateField(f, false), QString::fromLatin1(c.message).isEmpty()) << c.field << " " << c.value;
        EXPECT_EQ(f.message, QString::fromLatin1(c.message)) << c.field << " " << c.value;
        // Clearing the pending value and unregistering the action stop this row's state from
        // changing the result of the next row.
        f.pendingValue.reset();
        f.unregisterAction(QStringLiteral("actLimitTo"));
    }
}

// Two pages with Tag 1 hold the controls. Name and Code are required and empty, while Count is
// disabled and Ratio hidden, so exactly two fields fail.
TEST_F(EngineTest, RefreshPaintsCountsContainersAndTellsTheOwner)
{
    FakeTabs tabs(&window);
    FakePage page1(&tabs, QStringLiteral("tsOwner"), 1);
    FakePage page2(&tabs, QStringLiteral("tsVehicle"), 1);
    FakeControl* name = addControl(QStringLiteral("edtName"), QStringLiteral("Name"), cdvkind::Edit, &page1);
    FakeControl* nameLabel = addControl(QStringLiteral("lblName"), QStringLiteral("Name"), cdvkind::Label, &page1);
    FakeControl* code = addControl(QStringLiteral("edtCode"), QStringLiteral("Code"), cdvkind::Edit, &page2);
    FakeControl* count = addControl(QStringLiteral("edtCount"), QStringLiteral("Count"), cdvkind::Edit, &page2);
    FakeControl* ratio = addControl(QStringLiteral("edtRatio"), QStringLiteral("Ratio"), cdvkind::Edit, &page2);
    attach();
    engine.AddContainer(&page1, 0, 1);
    engine.AddContainer(&page2, 0, 1);
    field("Name").setState(TCDVFieldState::required);
    field("Code").setState(TCDVFieldState::required);
    field("Count").setState(TCDVFieldState::disabled);
    field("Ratio").setState(TCDVFieldState::hidden);

    QSignalSpy changed(&engine, &TCDV::validationChanged);
    int reported = -1;
    TDataSet* reportedSet = nullptr;
    // The report callback receives the engine itself, the attached table and the number of failed
    // fields.
    engine.setOnRecordValidationReport([&](TCDV& sender, TDataSet* ds, int fails) {
        EXPECT_EQ(&sender, &engine);
        reportedSet = ds;
        reported = fails;
    });
    engine.Refresh();

    // The disabled and hidden fields add no errors, although Count and Ratio are just as empty as
    // Name and Code.
    EXPECT_EQ(engine.errors(), QStringList({"Name: requirement was failed.", "Code: requirement was failed."}));
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(reportedSet, &table);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<TCDV*>(), &engine);
    // The window counts both failures, page1 counts only Name, and a control that was never
    // registered as a container gives 0.
    EXPECT_EQ(engine.ContainerInvalidCount(&window), 2);
    EXPECT_EQ(engine.ContainerInvalidCount(&page1), 1);
    EXPECT_EQ(engine.ContainerInvalidCount(name), 0); // not a container
    // One image per tab page, where 1 marks a page holding an invalid field; each page has one
    // such field here.
    EXPECT_EQ(tabs.images, QVector<int>({1, 1}));
    EXPECT_EQ(name->color, QColor(255, 255, 183));      // light yellow
    EXPECT_EQ(nameLabel->color, QColor(128, 0, 0));     // maroon for labels
    EXPECT_EQ(code->state, TCDVFieldState::required);
    EXPECT_EQ(count->state, TCDVFieldState::disabled);
    EXPECT_EQ(count->color, QGuiApplication::palette().color(QPalette::Button)); // button face
    EXPECT_EQ(ratio->state, TCDVFieldState::hidden);
    EXPECT_EQ(ratio->color, QGuiApplication::palette().color(QPalette::Base));
    // GetErrors returns false while any errors exist.
    EXPECT_FALSE(engine.GetErrors());

    QStringList messages;
    // InvalidFieldMessages returns false when any of the listed fields is invalid.
    EXPECT_FALSE(engine.InvalidFieldMessages(QStringLiteral("Name,Code,Count"), messages));
    // Once the label has text, the message uses that text. Code has no label, so its message falls
    // back to "Field:" plus the field name.
    nameLabel->setText(QStringLiteral("Owner name"));
    messages.clear();
    engine.InvalidFieldMessages(QStringLiteral("Name,Code"), messages);
    EXPECT_EQ(messages, QStringList({"Owner name is invalid", "Field:Code is invalid"}));

    set(QStringLiteral("Code"), QStringLiteral("AB"));
    // With Code now holding "AB", page2 has no failures left: its count drops to 0, its tab image
    // to 0, and the edit turns white.
    engine.Refresh();
    EXPECT_EQ(engine.ContainerInvalidCount(&page2), 0);
    EXPECT_EQ(tabs.images, QVector<int>({1, 0}));
    EXPECT_EQ(code->color, QColor(255, 255, 255));
    // GetErrors replaces the list contents, so the "stale" entry does not survive.
    QStringList errors = {"stale"};
    EXPECT_FALSE(engine.GetErrors(&errors));
    EXPECT_EQ(errors, QStringList({"Name: requirement was failed."}));
    // Deactivating the engine makes it report no errors and zero invalid fields for the window.
    engine.setActive(false);
    EXPECT_TRUE(engine.GetErrors()); // an engine that is not enabled has no errors to give
    EXPECT_EQ(engine.ContainerInvalidCount(&window), 0);
}

// INIT makes Name required and copies Name into Code whenever Name changes; running it paints the
// Name control yellow.
TEST_F(EngineTest, ControlChangedValidatesThePendingValueAndClearsIt)
{
    setProfile(QStringLiteral("[INIT]\nactRequire=Name\nactCopyFromTo=Name,Code\n[END]\n"));
    FakeControl* name = addControl(QStringLiteral("edtName"), QStringLiteral("Name"));
    attach();
    // The section name is trimmed before it is looked up, so padding with blanks still finds INIT.
    engine.ExecuteSection(QStringLiteral("  INIT  "));
    EXPECT_EQ(name->state, TCDVFieldState::required);
    EXPECT_EQ(name->color, QColor(255, 255, 183));

    // The field name is matched without regard to case. The reported value is held as pending only
    // while validation and reactions run; the copy reaction sees it, but the Name column itself
    // stays empty.
    engine.ControlChanged(QStringLiteral("name"), QStringLiteral("SMIT"), true);
    EXPECT_EQ(name->color, QColor(255, 255, 255)); // validated with the reported value
    EXPECT_EQ(value(QStringLiteral("Name")), QString()); // the value itself is not written by the engine
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("SMIT")); // the reaction saw it
    EXPECT_FALSE(field("Name").pendingValue.has_value());
    // The field named in the last change notice becomes the current field.
    EXPECT_EQ(engine.currentField(), &field("Name"));

    // Not while suspended, inactive or for an unknown field.
    engine.setSuspended(true);
    // While suspended the notice is dropped, so the copy reaction does not run and Code keeps
    // "SMIT".
    engine.ControlChanged(QStringLiteral("Name"), QStringLiteral("JONES"), true);
    EXPECT_EQ(value(QStringLiteral("Code")), QStringLiteral("SMIT"));
    engine.setSuspended(false);
    // A notice for a field that does not exist must simply not throw.
    engine.ControlChanged(QStringLiteral("Nothing"), QStringLiteral("X"), true);
}

// actNoOfOccurance writes into Count how many of Name and Code are non-empty: 0 at first, then 1,
// then 2. The probe runs whenever Count is written.
TEST_F(EngineTest, FieldChangedRunsReactionsButNotForTheEnginesOwnWrite)
{
    setProfile(QStringLiteral("[INIT]\nactNoOfOccurance=Count,Name,Code\nactCustom=Probe,Count\n[END]\n"));
    attach();
    int probes = 0;
    engine.setOnCustomValidation([&](TCDV&, const QString&, bool& valid) {
        ++probes;
        valid = true;
    });
    // Feeds the table's change signal into FieldChanged, so writes made through set() reach the
    // engine the way data-link notices would.
    QObject::connect(&table, &TDataSet::fieldChanged, &engine, [&](TField* f) { engine.FieldChanged(f, false); });
    // Running INIT already writes Count as "0", which fires the probe once.
    engine.RunSection(QStringLiteral("INIT"));
    EXPECT_EQ(value(QStringLiteral("Count")), QStringLiteral("0"));
    EXPECT_EQ(probes, 1);
    set(QStringLiteral("Name"), QStringLiteral("A"));
    EXPECT_EQ(value(QStringLiteral("Count")), QStringLiteral("1"));
    set(QStringLiteral("Code"), QStringLiteral("B"));
    EXPECT_EQ(value(QStringLiteral("Count")), QStringLiteral("2"));
    EXPECT_EQ(probes, 3); // Count's reactions ran once per write, not again for its change notice
    EXPECT_EQ(engine.currentField(), &field("Code"));
}

// setFieldValue returns true and runs reactions only when the text actually changes.
TEST_F(EngineTest, SettingTheSameValueRunsNoReactions)
{
    setProfile(QStringLiteral("[INIT]\nactCustom=Probe,Name\n[END]\n"));
    int probes = 0;
    engine.setOnCustomValidation([&](TCDV&, const QString&, bool& valid) {
        ++probes;
        valid = true;
    });
    attach();
    engine.RunSection(QStringLiteral("INIT"));
    EXPECT_EQ(probes, 1);
    EXPECT_TRUE(engine.setFieldValue(field("Name"), QStringLiteral("SMITH")));
    EXPECT_EQ(probes, 2);
    // Writing "SMITH" a second time is no change, so it returns false and the probe count stays at
    // 2.
    EXPECT_FALSE(engine.setFieldValue(field("Name"), QStringLiteral("SMITH")));
    EXPECT_EQ(probes, 2);
    // Numbers compare as text: a different spelling of the same number is a change.
    set(QStringLiteral("Count"), QStringLiteral("7"));
    // After "7" was written with set(), writing the identical text "7" counts as no change and
    // returns false.
    EXPECT_FALSE(engine.setFieldValue(field("Count"), QStringLiteral("7")));
}

// Every action in INIT would either write a value or raise an event; with the engine read-only,
// none of them may.
TEST_F(EngineTest, AReadOnlyEngineWritesNothingRaisesNoEventsButStillPaints)
{
    setProfile(QStringLiteral("[INIT]\nactRequire=Name\nactSetValueTo=Code,LIT\nactCustom=C,Name\n"
                              "actZipExplosion=Code,Name,Notes\nactReadOnly=FALSE,Name\n[END]\n"));
    FakeControl* name = addControl(QStringLiteral("edtName"), QStringLiteral("Name"));
    int events = 0;
    engine.setOnSetValueTo([&](TCDV&, QString&) { ++events; });
    engine.setOnCustomValidation([&](TCDV&, const QString&, bool&) { ++events; });
    engine.setOnZipExplosion([&](TCDV&, const QString&, QStringList&, QString&, QString&, int&) { ++events; });
    attach();
    // setReadOnly marks each field read-only, including Code, which no rule mentions.
    engine.setReadOnly(true);
    EXPECT_TRUE(field("Code").readOnly);
    engine.ExecuteSection(QStringLiteral("INIT"));
    // A change notice in read-only mode neither writes the column nor puts the table into edit
    // state: it stays in Browse.
    engine.ControlChanged(QStringLiteral("Code"), QStringLiteral("46201"), true);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(value(QStringLiteral("Code")), QString());
    EXPECT_EQ(table.state(), TDataSet::State::Browse);
    EXPECT_TRUE(field("Name").readOnly); // actReadOnly is ignored
    EXPECT_EQ(name->state, TCDVFieldState::disabled); // painted as read-only
    EXPECT_GT(name->paints, 0);

    // Leaving read-only mode repaints at once, using the required state that INIT set earlier.
    engine.setReadOnly(false);
    EXPECT_EQ(name->state, TCDVFieldState::required);
    EXPECT_EQ(name->color, QColor(255, 255, 183));
}

// The rows trace the lookup order. An exact key match comes first; map names and keys match
// without regard to case, so "m" with "abc" finds "ABC". After that comes "!" for any non-empty
// key, then "?", a template whose [mapkey] tag (any case) is replaced by the key, then "*".
TEST_F(EngineTest, MapsChooseTheKeyThenBangThenTemplateThenDefault)
{
    setProfile(QStringLiteral(
        "[M=ABC]\nactSetValueTo=Notes,exact\n"
        "[M=!]\nactSetValueTo=Notes,any\n"
        "[M=?]\nactSetValueTo=Notes,\"tmpl [mapkey]\"\n"
        "[M=*]\nactSetValueTo=Notes,default\n"
        "[N=?]\nactSetValueTo=Notes,[MAPKEY]\n"
        "[P=X__]\nactSetValueTo=Notes,padded\n"
        "[D=!]\nactSetValueTo=Notes,any\n[D=*]\nactSetValueTo=Notes,default\n"
        "[Q=A]\n"
        "[END]\n"));
    attach();
    struct Case {
        const char* map;
        const char* spec;
        const char* key; // the value of Name
        const char* notes;
    };
    // "Name:3" pads the key to three characters with "_", so "X" becomes "X__" and matches
    // [P=X__]. A longer key like "XYZW" is not shortened, finds no entry and runs nothing.
    const Case cases[] = {
        {"M", "Name", "ABC", "exact"},  {"m", "Name", "abc", "exact"}, {"M", "Name", "XYZ", "any"},
        {"M", "Name", "", "tmpl "},     // an empty key skips "!"; "?" comes before "*"
        {"D", "Name", "", "default"},
        {"N", "Name", "ABC", "ABC"},    // template with the key
        // The key is one value, whatever it holds: not split at a blank, no
        // parameter added by a comma, no quoting undone.
        {"N", "Name", "ST JOSEPH", "ST JOSEPH"},
        {"N", "Name", "A,B", "A,B"},
        {"N", "Name", "O\"B", "O\"B"},
        {"N", "Name", "\"X\",\"Y\"", "\"X\",\"Y\""},
        {"P", "Name:3", "X", "padded"}, // padded with "_"
        {"P", "Name:3", "XYZW", ""},    // never cut: no entry, nothing runs
        {"Q", "Name", "B", ""},         // no entry, no "!", "?" or "*": nothing and no message
    };
    // Notes is emptied before each row, so an expected empty value proves that no entry ran.
    for (const Case& c : cases) {
        set(QStringLiteral("Notes"), QString());
        set(QStringLiteral("Name"), QString::fromLatin1(c.key));
        engine.evaluateMap(QString::fromLatin1(c.map), {QString::fromLatin1(c.spec)});
        EXPECT_EQ(value(QStringLiteral("Notes")), QString::fromLatin1(c.notes)) << c.map << " " << c.key;
    }
    EXPECT_TRUE(prompt.said().isEmpty());

    // OnMapTranslate may replace the key.
    engine.setOnMapTranslate([](TCDV&, const QString& map, QString& key) {
        if (map == QLatin1String("M"))
            key = QStringLiteral("ABC");
    });
    set(QStringLiteral("Name"), QStringLiteral("ZZZ"));
    engine.evaluateMap(QStringLiteral("M"), {QStringLiteral("Name")});
    EXPECT_EQ(value(QStringLiteral("Notes")), QStringLiteral("exact"));

    engine.evaluateMap(QStringLiteral("Nowhere"), {QStringLiteral("Name")});
    EXPECT_TRUE(prompt.saw(QStringLiteral("Map Nowhere was not found.")));
}

TEST_F(EngineTest, UnknownActionsAreShownAndErrorsInActionsGoToTheLog)
{
    // The fixed clock decides the log file name and the start stamp. Because the 000 file for that
    // date already exists, the log moves on to 001.
    ScopedClock clock(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
    TCDVErrorLog::instance().setFolder(root.file(QStringLiteral("LOGS")));
    root.write(QStringLiteral("LOGS/MOXLOG20260315000.log"), "taken\n");
    setProfile(QStringLiteral("[S]\nactNoSuchThing=A\nactSetValueTo=Count,abc\nactSetValueTo=Name,ok\n"
                              "actSetQuery=Name\nactClear=When,Name\n[END]\n"));
    attach();
    set(QStringLiteral("When"), QStringLiteral("03/01/2026"));
    // The handler throws for "ok", so that the log also shows an exception coming from an event
    // handler.
    engine.setOnSetValueTo([](TCDV&, QString& v) {
        if (v == QLatin1String("ok"))
            throw RazError(QStringLiteral("handler refused"));
    });
    // An unknown action is shown on the prompt, the other failures are logged, and the final
    // actClear still runs, proving the section carries on after each failure.
    engine.RunSection(QStringLiteral("S"));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Action (actNoSuchThing) not found.")));
    EXPECT_EQ(value(QStringLiteral("When")), QString()); // the section went on after every failure

    const QString file = root.file(QStringLiteral("LOGS/MOXLOG20260315001.log"));
    EXPECT_EQ(TCDVErrorLog::instance().filePath(), file);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Entries appear newest first, with the start stamp at the bottom. Each entry names its
    // action; actSetValueTo entries also name the value and the field, as in
    // "actSetValueTo-abc-Count".
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("CDV: actSetQuery: Incorrect number of parameter for actSetQuery"));
    EXPECT_EQ(lines[1], QStringLiteral("CDV: actSetValueTo-ok-Name: handler refused"));
    EXPECT_EQ(lines[2], QStringLiteral("CDV: actSetValueTo-abc-Count: 'abc' is not a valid integer value"));
    EXPECT_EQ(lines[3], QStringLiteral("LogStarted: 03/15/2026 09:30:05"));
}

TEST_F(EngineTest, ActiveValidatesOnActivationAndScrollsSuspendAndRevalidate)
{
    setProfile(QStringLiteral("[INIT]\nactLimitTo=Code,A,B\n[END]\n"));
    // Adds a row holding "A", so that moving on with next() lands on a value the limit accepts.
    db().exec(QStringLiteral("INSERT INTO company.\"T\" (\"Code\") VALUES ('A')"));
    table.refresh();
    // The first row holds a Code that is neither A nor B, as the error expected below shows.
    table.first();
    engine.AttachWindow(&window);
    engine.RunSection(QStringLiteral("INIT"));
    int validations = 0;
    engine.setOnAfterValidation([&](TCDV&) { ++validations; });
    engine.setValidateOnActive(true);
    // With ValidateOnActive set, activating the engine validates the record once.
    engine.setActive(true);
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(engine.errors(), QStringList({"Code: other validation was failed."}));

    bool suspendedWhileScrolling = false;
    // The hook runs before the move; it shows the engine is suspended during the scroll, and the
    // lines after it show the engine resumes and validates again.
    table.setBeforeScroll([&](TDataSet&) { suspendedWhileScrolling = engine.suspended(); });
    table.next(); // the row with "A"
    EXPECT_TRUE(suspendedWhileScrolling);
    EXPECT_FALSE(engine.suspended());
    EXPECT_EQ(validations, 2);
    EXPECT_TRUE(engine.errors().isEmpty());

    // While validating, change notices are ignored.
    engine.setOnAfterValidation([&](TCDV& e) {
        EXPECT_TRUE(e.validating());
        e.ControlChanged(QStringLiteral("Code"), QStringLiteral("Z"), true);
    });
    engine.ValidateRecord(true);
    EXPECT_TRUE(engine.enforced());
    EXPECT_TRUE(engine.errors().isEmpty());
    EXPECT_FALSE(engine.validating());
}

// Shows what each disable action does to a field that actDisable disables.
TEST_F(EngineTest, ClearDisabledClearsDisabledFieldsBeforeAPostWhenAsked)
{
    setProfile(QStringLiteral("[S]\nactDisable=Name\n[END]\n"));
    attach();
    engine.setDisableAction(TCDVDisableAction::cdaClearOnDataPost);
    set(QStringLiteral("Name"), QStringLiteral("KEEP"));
    engine.RunSection(QStringLiteral("S"));
    // With cdaClearOnDataPost, disabling leaves the value in place until post, and post stores
    // NULL.
    EXPECT_EQ(value(QStringLiteral("Name")), QStringLiteral("KEEP")); // not at once
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select Name is null from company.T")).toBool(), true);

    engine.setDisableAction(TCDVDisableAction::cdaKeepData);
    set(QStringLiteral("Name"), QStringLiteral("KEEP"));
    table.post();
    EXPECT_EQ(db().scalar(QStringLiteral("select Name from company.T")).toString(), QStringLiteral("KEEP"));

    // cdaClearImmediate empties the field as soon as the disabling section runs.
    engine.setDisableAction(TCDVDisableAction::cdaClearImmediate);
    engine.RunSection(QStringLiteral("S"));
    EXPECT_EQ(value(QStringLiteral("Name")), QString());
}

TEST_F(EngineTest, WriteReportOnlyInDiagnosticMode)
{
    ScopedClock clock(QDateTime(QDate(2026, 3, 15), QTime(9, 30, 5)));
    // The section gives the report an action, a map with a "*" entry, a bound control and a
    // control without a field to list.
    setProfile(QStringLiteral("[S]\nactLimitTo=Code,A\nactMap=M,Name:2,Code\nactCopyFromTo=Name,Notes\n[M=*]\n[END]\n"));
    FakeControl* edit = addControl(QStringLiteral("edtCode"), QStringLiteral("Code"));
    addControl(QStringLiteral("btnGo"), QString());
    Q_UNUSED(edit);
    attach();
    engine.RunSection(QStringLiteral("S"));
    engine.Refresh();

    QStringList lines;
    // With diagnostic mode off, WriteReport adds nothing to the list.
    TCDV::setDiagnosticMode(false);
    engine.WriteReport(true, QString(), lines);
    EXPECT_TRUE(lines.isEmpty());

    TCDV::setDiagnosticMode(true);
    const QString file = root.file(QStringLiteral("report.txt"));
    engine.WriteReport(true, file, lines);
    EXPECT_EQ(lines.first(), QStringLiteral("Recorded on : 03/15/2026 09:30:05"));
    // The fixed layout puts a 48-dash rule after the time stamp and one labelled status line per
    // row below it.
    EXPECT_EQ(lines[1], QString(48, QLatin1Char('-')));
    EXPECT_EQ(lines[2], QStringLiteral("Validating Record:  FALSE"));
    EXPECT_EQ(lines[4], QStringLiteral("Valid:              FALSE"));
    EXPECT_EQ(lines[5], QStringLiteral("Active:             TRUE"));
    EXPECT_EQ(lines[11], QStringLiteral("Override ZIP:       TRUE"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Action:actLimitTo-Code,A")));
    EXPECT_TRUE(lines.contains(QStringLiteral("actLimitTo=TRUE")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Maps:M-Name:2,Code")));
    // A control is listed as name(tag;container); controls without a field and containers get
    // lists of their own.
    EXPECT_TRUE(lines.contains(QStringLiteral("Control[0]:edtCode(1;frmTest)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("NoneData[0]btnGo")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Container[0]frmTest(1)")));
    EXPECT_EQ(lines.last(), QStringLiteral("==============End of Report=============="));
    EXPECT_EQ(QString::fromUtf8(root.read(QStringLiteral("report.txt"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), lines);

    QStringList failing;
    // A path into a folder that does not exist does not throw; a failure line is appended to the
    // list.
    engine.WriteReport(false, root.file(QStringLiteral("no/such/folder/r.txt")), failing);
    EXPECT_TRUE(failing.last().startsWith(QLatin1String("Uabled to save to a file - ")));
    // Diagnostic mode is a static setting, so resetting it to nullopt keeps the forced value from
    // leaking into other tests.
    TCDV::setDiagnosticMode(std::nullopt);
}

// diagnosticMode follows the validationlist key in programmer.ini under the root given to
// ZAZAVizavidivav::create. The file is read again on each call, so each rewrite changes the
// answer: "yes" means on and "0" means off.
TEST_F(EngineTest, DiagnosticModeIsTheProgrammerIniSwitch)
{
    ZAZAVizavidivav::create({root.path(), QStringLiteral(RAZ_BIN_DIR "/raz")});
    EXPECT_FALSE(TCDV::diagnosticMode());
    root.write(QStringLiteral("programmer.ini"), "[CONFIG]\nvalidationlist=yes\n");
    EXPECT_TRUE(TCDV::diagnosticMode());
    root.write(QStringLiteral("programmer.ini"), "[CONFIG]\nvalidationlist=0\n");
    EXPECT_FALSE(TCDV::diagnosticMode());
    // Clears the static root so that later tests do not read this folder.
    ZAZAVizavidivav::reset();
}

// Pages with Tag 1 hide and show their tab; a page with Tag 0 is hidden like a plain control.
// Container names match without regard to case.
TEST_F(EngineTest, TabPagesHideWithTheirTabsAndKeepAVisibleActivePage)
{
    FakeTabs tabs(&window);
    FakePage p0(&tabs, QStringLiteral("tsMain"), 1);
    FakePage p1(&tabs, QStringLiteral("tsLien"), 1);
    FakePage p2(&tabs, QStringLiteral("tsLease"), 0);
    attach();
    for (QObject* p : {static_cast<QObject*>(&p0), static_cast<QObject*>(&p1), static_cast<QObject*>(&p2)})
        engine.AddContainer(p);
    // The profile is loaded after attach; the sections are only read once RunSection runs them.
    setProfile(QStringLiteral("[Hide]\nactHideContainer=tsMain\n[HideLease]\nactHideContainer=tslease\n"
                              "[Show]\nactShowContainer=TSMAIN\nactContainerCaption=tsLien,Liens,tsLease,Lease\n"
                              "actFocusTabSheet=tsMain\n[END]\n"));
    tabs.active = 0;
    engine.RunSection(QStringLiteral("Hide"));
    EXPECT_FALSE(tabs.visible[0]);
    // Hiding the active page moves the active index to the first page whose tab is still visible.
    EXPECT_EQ(tabs.active, 1); // the first page whose tab is visible
    EXPECT_GT(tabs.repaints, 0);

    // A page with Tag 0 is hidden as a plain control: its tab stays.
    engine.RunSection(QStringLiteral("HideLease"));
    EXPECT_TRUE(tabs.visible[2]);
    EXPECT_FALSE(p2.property("visible").toBool());

    // Show makes the tab visible again and sets captions from name and text pairs.
    // actFocusTabSheet makes tsMain active and brings it to the front.
    engine.RunSection(QStringLiteral("Show"));
    EXPECT_TRUE(tabs.visible[0]);
    EXPECT_EQ(tabs.texts[1], QStringLiteral("Liens"));
    EXPECT_EQ(tabs.texts[2], QStringLiteral("Lease"));
    EXPECT_EQ(tabs.active, 0);
    EXPECT_EQ(tabs.front, 0);
}

// Sets engine flags and control properties by name from a section; any value that cannot be
// applied leaves the property unchanged or adds a log entry.
TEST_F(EngineTest, SetFlagAndSetControlSetPropertiesByName)
{
    FakeControl* panel = addControl(QStringLiteral("pnlOwner"), QString());
    FakeControl* inner = new FakeControl(panel, QStringLiteral("edtOwner"), QString());
    attach();
    setProfile(QStringLiteral(
        "[S]\n"
        "actSetFlag=readonly,TRUE\n"
        "actSetFlag=DisableAction,2\n"
        "actSetFlag=Tag,12x\n"             // not a number: 0
        "actSetFlag=ValidateOnActive,1\n"
        "actSetFlag=HintSet,ignored\n"     // text properties are left alone
        "actSetFlag=NoSuchFlag,1\n"
        "actSetFlag=Tag\n"                 // wrong count: nothing
        "actSetControl=pnlOwner.edtOwner,Width,120\n"
        "actSetControl=PNLOWNER,flat,true\n"
        "actSetControl=pnlOwner.edtOwner,ShowButton,false\n"
        "actSetControl=pnlOwner.nothing,Width,5\n"
        "actSetFlag=UIMode,maybe\n"        // neither TRUE, FALSE nor a number: logged
        "[END]\n"));
    // Tag starts at 3, so reading 0 afterwards proves that "12x" was written as 0 and not skipped.
    engine.setTag(3);
    engine.RunSection(QStringLiteral("S"));
    EXPECT_TRUE(engine.ReadOnly());
    EXPECT_EQ(engine.DisableAction(), TCDVDisableAction::cdaKeepData);
    EXPECT_EQ(engine.Tag(), 0);
    EXPECT_TRUE(engine.ValidateOnActive());
    EXPECT_EQ(engine.HintSet(), QString());
    // A dotted path reaches a control inside another, and the top-level name is matched without
    // regard to case.
    EXPECT_EQ(inner->width(), 120);
    EXPECT_TRUE(panel->flat());
    EXPECT_FALSE(inner->buttonShown);
    EXPECT_FALSE(engine.UIMode());
    // The log is newest first, so the UIMode failure, the last step of the section, comes before
    // the missing component.
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[0].startsWith(QLatin1String("CDV: actSetFlag: 'maybe'")));
    EXPECT_EQ(log[1], QStringLiteral("CDV: actSetControl: Component pnlOwner.nothing not found"));
}

// The activity list holds one line per action run, including actions in sections reached through
// actRun. Each line pads the action name to a fixed width before "=" and the raw parameters.
TEST_F(EngineTest, ActivityReportListsEveryActionRun)
{
    setProfile(QStringLiteral("[S]\nactRequire=Name\nactRun=T\n[T]\nactOptional=\"a b\",Code\n[END]\n"));
    engine.setActivityReport(true);
    engine.RunSection(QStringLiteral("S"));
    EXPECT_EQ(engine.activity(), QStringList({"Act: actRequire           =Name", "Act: actRun               =T",
                                              "Act: actOptional          =\"a b\",Code"}));
    // With the scheme's activity format set, the test expects the entry on the prompt in the form
    // checked below.
    scheme.setActivityFormat(QStringLiteral("%s %s %s"));
    engine.RunSection(QStringLiteral("T"));
    EXPECT_TRUE(prompt.saw(QStringLiteral("Critical:actOptional=\"a b\",Code")));
}

// A section that runs itself is stopped by a depth limit, which writes a log entry instead of
// recursing without end.
TEST_F(EngineTest, RulesThatRunEachOtherStopWithAnErrorInTheLog)
{
    setProfile(QStringLiteral("[Loop]\nactRun=Loop\n[END]\n"));
    engine.RunSection(QStringLiteral("Loop"));
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_EQ(logLines().first(), QStringLiteral("CDV: actRun: Rules call each other too deeply"));
}
