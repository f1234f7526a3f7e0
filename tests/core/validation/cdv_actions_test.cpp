/*
 * Exercises the action interpreter of the validation engine through small profile texts. Each test
 * writes a profile with a section S, runs it, then checks what the actions left behind: field
 * states and values, the actions and statuses registered on fields, properties of fake controls,
 * and log lines. The fixture builds one table and an active engine attached to a window. The
 * change helper imitates an edit that the engine is told about, and ControlChanged imitates a
 * control reporting a typed value. Rules that were registered react only to these notices, not to
 * a bare set().
 */
#include "cdv_fixture.h"

#include "validation/cdv_action_catalogue.h"
#include "validation/cdv_combo_item_list.h"

using namespace raz;
using test::FakeControl;

namespace {

// Shared fixture for the action tests. It builds a table whose fields cover both the generic A to
// D used by most tests and the named fields that the explosion, map and query actions target.
class ActionTest : public test::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Entries given only a name use the fixture's default field type. Later tests rely on
        // every field here existing; for example, actRequire=* must reach Zip.
        makeTable({{"A"}, {"B"}, {"C"}, {"D"}, {"N", TFieldType::Integer}, {"VIN", TFieldType::String, 30},
                   {"Zip", TFieldType::String, 9}, {"City"}, {"State", TFieldType::String, 2}, {"County"},
                   {"Make"}, {"Year", TFieldType::String, 4}, {"Body"}});
        // Tests that add controls afterwards detach the window and attach it again, so that the
        // engine picks up the new controls.
        engine.AttachWindow(&window);
        engine.setActive(true);
    }

    // Runs the profile's section "S".
    void run(const QString& profile)
    {
        // Each call loads a new profile text. Registrations from earlier runs stay on the fields,
        // which is how the switch-off forms in later tests reach rules that a previous run made.
        setProfile(profile);
        engine.RunSection(QStringLiteral("S"));
    }
    TCDVFieldState state(const char* name) { return field(QString::fromLatin1(name)).state(); }
    QString v(const char* name) { return value(QString::fromLatin1(name)); }
    // A change of a field as a dataset edit followed by its change notice.
    void change(const char* name, const QString& newValue)
    {
        set(QString::fromLatin1(name), newValue);
        // This notice is what makes rules registered on the field run again. A plain set() only
        // changes the stored value.
        engine.FieldChanged(table.fieldByName(QString::fromLatin1(name)), true);
    }
};

} // namespace

TEST_F(ActionTest, TheCatalogueKnowsEveryActionWithoutRegardToCase)
{
    // The catalogue holds 42 action names.
    EXPECT_EQ(TCDVActionCatalogue::names().size(), 42);
    // Lookup ignores case (actrequire, ACTMAP), and the actCustom form is accepted with a suffix
    // attached. actRequired shows that a near miss is not matched by its prefix.
    for (const char* name : {"actrequire", "ACTMAP", "actZipExplosion", "actCustomAnything", "actSetFlag"})
        EXPECT_TRUE(TCDVActionCatalogue::contains(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(TCDVActionCatalogue::contains(QStringLiteral("actRequired")));
}

TEST_F(ActionTest, StateActionsAndTheStarForEveryField)
{
    set(QStringLiteral("A"), QStringLiteral("keep"));
    set(QStringLiteral("B"), QStringLiteral("gone"));
    // With cdaClearImmediate, actDisable empties the field during the run itself. The dataset
    // tests use cdaClearOnDataPost instead, which waits for the post.
    engine.setDisableAction(TCDVDisableAction::cdaClearImmediate);
    // NoSuchField is skipped without stopping the line, so C still becomes optional. The * after
    // actRequire reaches every field of the table, including Zip.
    run(QStringLiteral("[S]\nactRequire=*\nactOptional=C,NoSuchField\nactDisable=B\nactHidden=D\n[END]\n"));
    EXPECT_EQ(state("A"), TCDVFieldState::required);
    EXPECT_EQ(state("Zip"), TCDVFieldState::required);
    EXPECT_EQ(state("C"), TCDVFieldState::optional);
    EXPECT_EQ(state("B"), TCDVFieldState::disabled);
    EXPECT_EQ(v("B"), QString()); // cleared at once
    EXPECT_EQ(state("D"), TCDVFieldState::hidden);
    // A state action marks the field it touched as changed.
    EXPECT_TRUE(field("A").changed);
}

TEST_F(ActionTest, ReadOnlyStarInvertsTheFlagForTheFieldsAfterIt)
{
    // TRUE with * sets every field read-only, and the names after * get the opposite value, false.
    // A and B therefore end up writable, while C and Zip are read-only.
    run(QStringLiteral("[S]\nactReadOnly=TRUE,*,A,B\n[END]\n"));
    EXPECT_FALSE(field("A").readOnly);
    EXPECT_FALSE(field("B").readOnly);
    EXPECT_TRUE(field("C").readOnly);
    EXPECT_TRUE(field("Zip").readOnly);
    // A plain list with false clears the flag for just the named field.
    run(QStringLiteral("[S]\nactReadOnly=false,C\n[END]\n"));
    EXPECT_FALSE(field("C").readOnly);
}

TEST_F(ActionTest, RangeTakesValuesAtThatMomentAndLengthReadsNumbers)
{
    set(QStringLiteral("B"), QStringLiteral("5"));
    // A range bound that names a field takes that field's value at run time (B gives 5), and any
    // other bound is a literal (20). actLength reads numbers only, so x leaves A's minimum at 0.
    run(QStringLiteral("[S]\nactRange=N,B,20\nactLength=A,x\nactLength=C,2,4\n[END]\n"));
    EXPECT_EQ(field("N").minimum, QStringLiteral("5"));
    EXPECT_EQ(field("N").maximum, QStringLiteral("20"));
    set(QStringLiteral("B"), QStringLiteral("50")); // the bound does not follow the field
    EXPECT_EQ(field("N").minimum, QStringLiteral("5"));
    EXPECT_EQ(field("A").minLength, 0);
    EXPECT_EQ(field("C").minLength, 2);
    EXPECT_EQ(field("C").maxLength, 4);
    // With a single number, the maximum length falls back to 0; the minimum is not checked here.
    run(QStringLiteral("[S]\nactLength=C,3\n[END]\n"));
    EXPECT_EQ(field("C").maxLength, 0);
}

TEST_F(ActionTest, MainFieldOrdersValidationMessages)
{
    // The fields named by actMainField come first in the order listed (C, then B). Nothing is no
    // field and is passed over. Fields not named (A) follow.
    run(QStringLiteral("[S]\nactRequire=A,B,C\nactMainField=C,Nothing,B\n[END]\n"));
    engine.Refresh();
    EXPECT_EQ(engine.errors(), QStringList({"C: requirement was failed.", "B: requirement was failed.",
                                            "A: requirement was failed."}));
}

TEST_F(ActionTest, ValidateAndSetFieldMask)
{
    // The control is added after the window was attached, so the window is attached again for the
    // engine to see edtA.
    FakeControl* a = addControl(QStringLiteral("edtA"), QStringLiteral("A"));
    engine.AttachWindow(nullptr);
    engine.AttachWindow(&window);
    // actValidate checks A at once, and actSetFieldMask writes the mask onto the dataset field
    // itself.
    run(QStringLiteral("[S]\nactRequire=A\nactValidate=A\nactSetFieldMask=Zip,99999\n[END]\n"));
    EXPECT_FALSE(field("A").valid);
    EXPECT_EQ(field("A").message, QStringLiteral("A: requirement was failed."));
    EXPECT_EQ(a->paints, 0); // validated without painting
    EXPECT_EQ(table.fieldByName(QStringLiteral("Zip"))->editMask(), QStringLiteral("99999"));
    // Without a mask argument, the edit mask is reset to empty.
    run(QStringLiteral("[S]\nactSetFieldMask=Zip\n[END]\n"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("Zip"))->editMask(), QString());
}

TEST_F(ActionTest, SetValueToSetEmptyToClearAndClearIf)
{
    set(QStringLiteral("B"), QStringLiteral("from B"));
    set(QStringLiteral("D"), QStringLiteral("kept"));
    QStringList literals;
    // The handler sees each literal value before it is written and may replace it; here IN becomes
    // Indiana.
    engine.setOnSetValueTo([&](TCDV&, QString& value) {
        literals << value;
        if (value == QLatin1String("IN"))
            value = QStringLiteral("Indiana");
    });
    // Items are read in pairs of target and source: (A,B) copies field B, (C,IN) is a literal, and
    // (Nothing,x) names no field, so it is dropped before the event. actSetEmptyTo fills only
    // empty targets, so D keeps its value. Make takes field B, and Body takes the quoted text
    // without the quotes.
    run(QStringLiteral("[S]\nactSetValueTo=A,B,C,IN,Nothing,x\nactSetEmptyTo=D,lit,Make,B,Body,\"two words\"\n[END]\n"));
    EXPECT_EQ(v("A"), QStringLiteral("from B"));
    EXPECT_EQ(v("C"), QStringLiteral("Indiana"));
    EXPECT_EQ(literals, QStringList({"IN"})); // only literals pass the event, and not for actSetEmptyTo
    EXPECT_EQ(v("D"), QStringLiteral("kept"));
    EXPECT_EQ(v("Make"), QStringLiteral("from B"));
    EXPECT_EQ(v("Body"), QStringLiteral("two words"));

    // actClearIf clears only on an exact match, so FROM B against "from B" leaves A alone while
    // Indiana clears C. actClear empties every listed field unconditionally.
    run(QStringLiteral("[S]\nactClearIf=A,FROM B\nactClearIf=C,Indiana\nactClear=D,Make\n[END]\n"));
    EXPECT_EQ(v("A"), QStringLiteral("from B")); // not equal exactly
    EXPECT_EQ(v("C"), QString());
    EXPECT_EQ(v("D"), QString());
    EXPECT_EQ(v("Make"), QString());
}

TEST_F(ActionTest, CopyFromToRegistersTheFirstPairOnly)
{
    set(QStringLiteral("A"), QStringLiteral("one"));
    // At run time both pairs are copied, so B and C get "one". Only the first pair, (A,B), is
    // registered on A for later changes.
    run(QStringLiteral("[S]\nactCopyFromTo=A,B,A,C\n[END]\n"));
    EXPECT_EQ(v("B"), QStringLiteral("one"));
    EXPECT_EQ(v("C"), QStringLiteral("one"));
    ASSERT_EQ(field("A").actions().size(), 1);
    EXPECT_EQ(field("A").actions()[0].params, QStringList({"A", "B"}));
    EXPECT_EQ(field("A").statuses()[0].value, QStringLiteral("FALSE"));

    // The change notice reruns the registered pair only, so B follows A while C keeps the old
    // copy.
    change("A", QStringLiteral("two"));
    EXPECT_EQ(v("B"), QStringLiteral("two"));
    EXPECT_EQ(v("C"), QStringLiteral("one")); // only when the line runs again
}

TEST_F(ActionTest, OccurrencesAreCountedAndTheCountCanBeSwitchedOff)
{
    set(QStringLiteral("A"), QStringLiteral("x"));
    // N counts how many of A, B and C are filled. At first only A is, giving 1. Filling B through
    // a notice raises the count to 2.
    run(QStringLiteral("[S]\nactNoOfOccurance=N,A,B,C\n[END]\n"));
    EXPECT_EQ(v("N"), QStringLiteral("1"));
    change("B", QStringLiteral("y"));
    EXPECT_EQ(v("N"), QStringLiteral("2"));
    // The first item here is x rather than N, and the count still stops: filling C afterwards
    // leaves N at 2.
    run(QStringLiteral("[S]\nactRemoveOccurance=x,A,B,C\n[END]\n"));
    change("C", QStringLiteral("z"));
    EXPECT_EQ(v("N"), QStringLiteral("2"));
}

TEST_F(ActionTest, AllOrNothing)
{
    struct Case {
        const char *a, *b, *c;
        TCDVFieldState want;
    };
    // Each case sets A, B and C and gives the state all three must end in. None filled and all
    // filled both give optional. Any mix makes all three required.
    const Case cases[] = {
        {"", "", "", TCDVFieldState::optional},
        {"x", "x", "", TCDVFieldState::required},
        {"x", "x", "x", TCDVFieldState::optional},
        {"", "x", "", TCDVFieldState::required},
    };
    for (const Case& c : cases) {
        set(QStringLiteral("A"), QString::fromLatin1(c.a));
        set(QStringLiteral("B"), QString::fromLatin1(c.b));
        set(QStringLiteral("C"), QString::fromLatin1(c.c));
        run(QStringLiteral("[S]\nactAllOrNothing=A,B,C\n[END]\n"));
        for (const char* f : {"A", "B", "C"})
            EXPECT_EQ(state(f), c.want) << c.a << "," << c.b << "," << c.c << " " << f;
    }
    // With A and B filled and C empty, C shows as invalid.
    engine.Refresh();
    // The last case left B filled and A and C empty but required, so only those two fail.
    EXPECT_EQ(engine.errors(), QStringList({"A: requirement was failed.", "C: requirement was failed."}));

    // The rule reacts to changes of any listed field.
    change("A", QStringLiteral("x"));
    change("C", QStringLiteral("x"));
    EXPECT_EQ(state("A"), TCDVFieldState::optional);
    change("C", QString());
    EXPECT_EQ(state("C"), TCDVFieldState::required);

    // Off switch through one field: every field of its list drops the rule and becomes optional.
    run(QStringLiteral("[S]\nactAllOrNothing=B\n[END]\n"));
    for (const char* f : {"A", "B", "C"}) {
        EXPECT_EQ(state(f), TCDVFieldState::optional) << f;
        EXPECT_EQ(field(QString::fromLatin1(f)).actionIndex(QStringLiteral("actAllOrNothing")), -1) << f;
    }
}

TEST_F(ActionTest, OnlyOneOfAndItsOptionalForm)
{
    // With A and B both empty, both are required until one is filled.
    run(QStringLiteral("[S]\nactOnlyOneOf=A,B\n[END]\n"));
    EXPECT_EQ(state("A"), TCDVFieldState::required);
    EXPECT_EQ(state("B"), TCDVFieldState::required);
    set(QStringLiteral("B"), QStringLiteral("stays"));
    // B was filled with set(), which sends no notice, so only A's notice drives the rule. With
    // both filled, neither is required.
    change("A", QStringLiteral("x"));
    EXPECT_EQ(state("A"), TCDVFieldState::optional);
    EXPECT_EQ(state("B"), TCDVFieldState::optional); // B is filled too
    // Once B is emptied while A is filled, B is disabled. The same holds for a new group (A,C) in
    // which A is already filled.
    change("B", QString());
    EXPECT_EQ(state("B"), TCDVFieldState::disabled);
    set(QStringLiteral("B"), QStringLiteral("stays"));
    run(QStringLiteral("[S]\nactOnlyOneOf=A,C\n[END]\n"));
    EXPECT_EQ(state("C"), TCDVFieldState::disabled);

    set(QStringLiteral("A"), QString());
    set(QStringLiteral("C"), QString());
    // The optional form starts with both fields optional instead of required. Filling A still
    // disables C.
    run(QStringLiteral("[S]\nactOnlyOneOfOptional=A,C\n[END]\n"));
    EXPECT_EQ(state("A"), TCDVFieldState::optional);
    EXPECT_EQ(state("C"), TCDVFieldState::optional);
    set(QStringLiteral("A"), QStringLiteral("x"));
    run(QStringLiteral("[S]\nactOnlyOneOfOptional=A,C\n[END]\n"));
    EXPECT_EQ(state("C"), TCDVFieldState::disabled);
    EXPECT_EQ(v("B"), QStringLiteral("stays")); // disabled by a group rule keeps its value
}

TEST_F(ActionTest, ListChecksStoreTheirOutcomeAndSwitchOff)
{
    set(QStringLiteral("A"), QStringLiteral("i"));
    run(QStringLiteral("[S]\nactLimitTo=A,I,C,D\nactNotInListOf=B,X\n[END]\n"));
    EXPECT_EQ(field("A").statuses()[0].value, QStringLiteral("FALSE")); // case-insensitive
    EXPECT_EQ(field("B").statuses()[0].value, QStringLiteral("FALSE")); // empty is not X
    change("A", QStringLiteral("Q"));
    EXPECT_EQ(field("A").statuses()[0].value, QStringLiteral("TRUE"));
    engine.Refresh();
    EXPECT_EQ(engine.errors(), QStringList({"A: other validation was failed."}));
    // x matches X without regard to case, so B now fails its not-in-list check.
    change("B", QStringLiteral("x"));
    EXPECT_TRUE(field("B").checkFailed());

    // The field alone removes the rule and its status.
    run(QStringLiteral("[S]\nactLimitTo=A\nactNotInListOf=B\n[END]\n"));
    EXPECT_TRUE(field("A").actions().isEmpty());
    EXPECT_TRUE(field("A").statuses().isEmpty());
    EXPECT_FALSE(field("B").checkFailed());
}

TEST_F(ActionTest, QueryChecksRunTheirStatementWithFieldValues)
{
    db().exec(QStringLiteral("CREATE TABLE tbls.\"Make\" (\"Code\" VARCHAR(4), \"Year\" VARCHAR(4))"));
    db().exec(QStringLiteral("INSERT INTO tbls.\"Make\" VALUES ('FORD', '2020'), ('CHEV', '2021')"));
    set(QStringLiteral("Make"), QStringLiteral("FORD"));
    set(QStringLiteral("Year"), QStringLiteral("2020"));
    // The :c and :y parameters are bound, in order, from the fields listed after the statement.
    // dbTbls statements address the tables of the tbls schema by a .db name, such as Make.db here.
    // FORD with 2020 counts one row, so Make passes. Year 2020 is present, so the not-in-query
    // check fails.
    run(QStringLiteral(
        "[S]\n"
        "actLimitToQuery=Make,dbTbls,\"select count(*) from Make.db where Code = :c and Year = :y\",Make,Year\n"
        "actNotInQuery=Year,dbTbls,\"select count(*) from Make.db where Year = :y\",Year\n"
        "[END]\n"));
    EXPECT_FALSE(field("Make").checkFailed());
    EXPECT_TRUE(field("Year").checkFailed()); // 2020 is in the table
    change("Make", QStringLiteral("CHEV"));
    EXPECT_TRUE(field("Make").checkFailed()); // no CHEV of 2020
    change("Year", QStringLiteral("2021"));
    EXPECT_TRUE(field("Year").checkFailed());
    // Running the line again with CHEV and 2021, which now match a row, clears Make's failure.
    run(QStringLiteral("[S]\nactLimitToQuery=Make,dbTbls,\"select count(*) from Make.db where Code = :c and Year = :y\",Make,Year\n[END]\n"));
    EXPECT_FALSE(field("Make").checkFailed());
    // Naming only the field switches the query check off.
    run(QStringLiteral("[S]\nactNotInQuery=Year\n[END]\n"));
    EXPECT_FALSE(field("Year").checkFailed());

    // A failing statement lands in the log.
    run(QStringLiteral("[S]\nactLimitToQuery=A,dbTbls,\"select from nowhere\"\n[END]\n"));
    ASSERT_FALSE(logLines().isEmpty());
    EXPECT_TRUE(logLines().first().startsWith(QLatin1String("CDV: actLimitToQuery: ")));
}

TEST_F(ActionTest, CustomChecksAskTheHandlerAndRerunUnderTheirName)
{
    QStringList asked;
    bool answer = false;
    // The handler receives the check's name and decides validity for every field of the check.
    engine.setOnCustomValidation([&](TCDV&, const QString& name, bool& valid) {
        asked << name;
        valid = answer;
    });
    // The check runs once at once. Its result is shared by the listed fields, and each of them
    // registers the action under actCustom plus the name.
    run(QStringLiteral("[S]\nactCustom=OwnerCheck,A,B\n[END]\n"));
    EXPECT_EQ(asked, QStringList({"OwnerCheck"}));
    EXPECT_TRUE(field("A").checkFailed());
    EXPECT_EQ(field("B").actions()[0].name, QStringLiteral("actCustomOwnerCheck"));
    answer = true;
    // A change of either listed field asks the handler again. This time it answers true, so A
    // passes as well.
    change("B", QStringLiteral("x"));
    EXPECT_EQ(asked, QStringList({"OwnerCheck", "OwnerCheck"}));
    EXPECT_FALSE(field("A").checkFailed());
    // The name alone switches it off on every field.
    run(QStringLiteral("[S]\nactCustom=OwnerCheck\n[END]\n"));
    EXPECT_TRUE(field("A").actions().isEmpty());
    EXPECT_TRUE(field("B").statuses().isEmpty());
}

TEST_F(ActionTest, DataChangeRunsSectionsOnlyWhileAControlReportsANewValue)
{
    // A change of A is to run sections T1 and T2. The sections are named in the profile but are
    // not run by S itself.
    setProfile(QStringLiteral("[S]\nactDataChange=A,T1,T2\n[T1]\nactSetValueTo=B,t1\n[T2]\nactSetValueTo=C,t2\n[END]\n"));
    engine.RunSection(QStringLiteral("S"));
    EXPECT_EQ(v("B"), QString());
    // A control reporting a new value for A runs both sections, so B and C get t1 and t2.
    engine.ControlChanged(QStringLiteral("A"), QStringLiteral("typed"), true);
    EXPECT_EQ(v("B"), QStringLiteral("t1"));
    EXPECT_EQ(v("C"), QStringLiteral("t2"));
    set(QStringLiteral("B"), QString());
    change("A", QStringLiteral("typed")); // stored: nothing differs
    EXPECT_EQ(v("B"), QString());
}

TEST_F(ActionTest, MapByLengthChoosesSectionsByTheValuesLength)
{
    // Conditions pair with section names: a leading < means shorter, @ means equal and > means
    // longer than the given length.
    setProfile(QStringLiteral("[S]\nactMapByLength=VIN,<17,Short,@17,Full,>17,Long\n"
                              "[Short]\nactSetValueTo=A,short\n[Full]\nactSetValueTo=A,full\n[Long]\nactSetValueTo=A,long\n[END]\n"));
    engine.RunSection(QStringLiteral("S"));
    struct Case {
        const char* vin;
        const char* a;
    };
    // The VINs are 17, 8 and 18 characters long. They pick Full (@17), Short (<17) and Long (>17)
    // in turn.
    const Case cases[] = {{"1FTRX18L1XKA12345", "full"}, {"1FTRX18L", "short"}, {"1FTRX18L1XKA123456", "long"}};
    for (const Case& c : cases) {
        change("VIN", QString::fromLatin1(c.vin));
        EXPECT_EQ(v("A"), QString::fromLatin1(c.a)) << c.vin;
    }
    // Naming only the field removes the length map from VIN.
    run(QStringLiteral("[S]\nactMapByLength=VIN\n[END]\n"));
    EXPECT_TRUE(field("VIN").actions().isEmpty());
}

TEST_F(ActionTest, MapsReactToTheirFieldsAndTheTemplateTakesTheKey)
{
    set(QStringLiteral("A"), QStringLiteral("ABC"));
    // The key joins the values of A and B. The :2 gives B a minimum width of two, padded with
    // underscores, so an empty B yields ABC__. The [M=?] section runs for the key, with [MAPKEY]
    // replaced by that key.
    run(QStringLiteral("[S]\nactMap=M,A,B:2\n[M=?]\nactSetValueTo=C,[MAPKEY]\n[END]\n"));
    EXPECT_EQ(v("C"), QStringLiteral("ABC__"));
    EXPECT_EQ(field("A").maps().size(), 1);
    EXPECT_EQ(field("B").maps()[0].params, QStringList({"A", "B:2"}));
    // XYZ is longer than the width and stays whole, so the key becomes ABCXYZ. The map is
    // registered on both fields, so B's change reruns it.
    change("B", QStringLiteral("XYZ"));
    EXPECT_EQ(v("C"), QStringLiteral("ABCXYZ"));

    // actUnMap by name, and "*" with names to keep.
    run(QStringLiteral("[S]\nactMap=K,A\nactMap=L,A\n[K=*]\n[L=*]\n[END]\n"));
    EXPECT_EQ(field("A").maps().size(), 3);
    // actUnMap matches the name without regard to case, so m removes M from both A and B. The *
    // form removes every map except the names listed after it.
    run(QStringLiteral("[S]\nactUnMap=m\n[END]\n"));
    EXPECT_EQ(field("A").maps().size(), 2);
    EXPECT_TRUE(field("B").maps().isEmpty());
    run(QStringLiteral("[S]\nactUnMap=*,L\n[END]\n"));
    ASSERT_EQ(field("A").maps().size(), 1);
    EXPECT_EQ(field("A").maps()[0].name, QStringLiteral("L"));
}

TEST_F(ActionTest, IndirectMapLooksTheKeyUpAndRunsTheMapNamedLikeTheDatabase)
{
    db().exec(QStringLiteral("CREATE TABLE tbls.\"PlateTypes\" (\"Plate\" VARCHAR(5), \"Grp\" VARCHAR(5))"));
    db().exec(QStringLiteral("INSERT INTO tbls.\"PlateTypes\" VALUES ('PAS', 'STD'), ('VET', 'SPC')"));
    set(QStringLiteral("A"), QStringLiteral("VET"));
    set(QStringLiteral("B"), QStringLiteral("PAS"));
    int translations = 0;
    engine.setOnMapTranslate([&](TCDV&, const QString&, QString&) { ++translations; });
    const QString maps = QStringLiteral("[dbTbls=SPC]\nactSetValueTo=C,special\n[dbTbls=STD]\nactSetValueTo=C,standard\n[END]\n");
    // The query runs with A's value (VET) as :p and yields SPC. The section named after the
    // database with that result, [dbTbls=SPC], then runs.
    run(QStringLiteral("[S]\nactIndirectMap=A,unused,dbTbls,\"select Grp from PlateTypes.db where Plate = :p\"\n") + maps);
    EXPECT_EQ(v("C"), QStringLiteral("special"));
    // Here the parameter comes from the trailing field B (PAS) rather than from D, the first item,
    // so the STD section runs. No translation event is raised on this path.
    run(QStringLiteral("[S]\nactIndirectMap=D,unused,dbTbls,\"select Grp from PlateTypes.db where Plate = :p\",B\n") + maps);
    EXPECT_EQ(v("C"), QStringLiteral("standard")); // the parameter came from B
    EXPECT_EQ(translations, 0);
    // The first line registered on A, so changing A to PAS reruns its lookup.
    change("A", QStringLiteral("PAS")); // registered on A
    EXPECT_EQ(v("C"), QStringLiteral("standard"));
}

TEST_F(ActionTest, SetQueryBindsListsAndClearsValuesNotInThem)
{
    db().exec(QStringLiteral("CREATE TABLE tbls.\"lookup\" (\"TableName\" VARCHAR(20), \"Code\" VARCHAR(10), \"Description\" VARCHAR(40))"));
    db().exec(QStringLiteral("INSERT INTO tbls.lookup VALUES ('BODY','4D','Four door'), ('BODY','2D','Two door'), ('TRUCK','PU','Pickup')"));
    // Each list line gives a name, a database, a list type, a statement and an optional parameter.
    // BODYLIST is type 0, and FREE is type 2.
    combos.loadLines({"BODYLIST,dbTbls,0,\"select code, description from lookup where tablename = :t\",BODY",
                      "FREE,dbTbls,2,\"select code, description from lookup where tablename = 'BODY'\""});
    FakeControl* combo = addControl(QStringLiteral("cbBody"), QStringLiteral("Body"), cdvkind::ComboBox);
    FakeControl* edit = addControl(QStringLiteral("edtBody"), QStringLiteral("Body"), cdvkind::Edit);
    engine.AttachWindow(nullptr);
    engine.AttachWindow(&window);
    set(QStringLiteral("Body"), QStringLiteral("2D"));
    // The combo bound to Body receives codes and descriptions, while the edit control gets no
    // items. 2D is a code of the list, so Body keeps it.
    run(QStringLiteral("[S]\nactSetQuery=Body,BODYLIST\n[END]\n"));
    EXPECT_EQ(v("Body"), QStringLiteral("2D"));
    EXPECT_EQ(combo->items, QStringList({"4D", "2D"}));
    EXPECT_EQ(combo->descriptions, QStringList({"Four door", "Two door"}));
    EXPECT_TRUE(edit->items.isEmpty());

    // A third item replaces the list's parameter and reloads it. The current value is cleared when
    // it is no code of the new list.
    run(QStringLiteral("[S]\nactSetQuery=Body,BODYLIST,TRUCK\n[END]\n"));
    EXPECT_EQ(combo->items, QStringList({"PU"}));
    EXPECT_EQ(v("Body"), QString()); // 2D is no code of the list any more

    set(QStringLiteral("Body"), QStringLiteral("ZZ"));
    run(QStringLiteral("[S]\nactSetQuery=Body,FREE\n[END]\n"));
    EXPECT_EQ(v("Body"), QStringLiteral("ZZ")); // an editable list keeps any value

    // OnSetQuery may choose another list; an unknown list does nothing.
    engine.setOnSetQuery([](TCDV&, QString& name) {
        if (name == QLatin1String("ALIAS"))
            name = QStringLiteral("BODYLIST");
    });
    // The handler renames ALIAS to BODYLIST. The extra items supply both a parameter and a
    // statement, so the ordered statement lists 2D before 4D. ZZ is no code of that list and is
    // cleared. NOLIST names no list and changes nothing.
    run(QStringLiteral("[S]\nactSetQuery=Body,ALIAS,BODY,\"select code, description from lookup where tablename = :t order by code\"\n"
                       "actSetQuery=Body,NOLIST\n[END]\n"));
    EXPECT_EQ(combo->items, QStringList({"2D", "4D"}));
    EXPECT_EQ(v("Body"), QString());

    // Five items are more than the action takes, so it logs a message and does nothing else.
    run(QStringLiteral("[S]\nactSetQuery=Body,A,B,C,D\n[END]\n"));
    EXPECT_EQ(logLines().first(), QStringLiteral("CDV: actSetQuery: Incorrect number of parameter for actSetQuery"));
}

TEST_F(ActionTest, VinExplosionFillsTargetsOnlyForTheFieldBeingChanged)
{
    FakeControl* vin = addControl(QStringLiteral("edtVIN"), QStringLiteral("VIN"));
    engine.AttachWindow(nullptr);
    engine.AttachWindow(&window);
    QStringList decoded;
    // The handler receives the VIN and returns key=value pairs. Keys are matched against the
    // targets without regard to case on either side.
    engine.setOnVINExplosion([&](TCDV&, const QString& value, QStringList& values) {
        decoded << value;
        values << QStringLiteral("MAKE=FORD") << QStringLiteral("year=2020");
    });
    // Registering the explosion switches the VIN control to cvtOnExit, so that it reports on
    // leaving the field. The run itself decodes nothing.
    run(QStringLiteral("[S]\nactVINExplosion=VIN,Make=Make,Year=YEAR,Body=Body\n[END]\n"));
    EXPECT_EQ(vin->validateType, TCDVValidateType::cvtOnExit);
    EXPECT_TRUE(decoded.isEmpty()); // VIN is not the field being changed

    set(QStringLiteral("Body"), QStringLiteral("old"));
    // Only a reported change of VIN decodes. Body's key is missing from the decoder's answer, so
    // Body is emptied rather than left at old.
    engine.ControlChanged(QStringLiteral("VIN"), QStringLiteral("1FTRX18L1XKA12345"), true);
    EXPECT_EQ(decoded, QStringList({"1FTRX18L1XKA12345"}));
    EXPECT_EQ(v("Make"), QStringLiteral("FORD"));
    EXPECT_EQ(v("Year"), QStringLiteral("2020"));
    EXPECT_EQ(v("Body"), QString()); // a key the decoder did not give empties the target

    // The same value as stored decodes nothing.
    set(QStringLiteral("VIN"), QStringLiteral("1FTRX18L1XKA12345"));
    engine.ControlChanged(QStringLiteral("VIN"), QStringLiteral("1FTRX18L1XKA12345"), true);
    EXPECT_EQ(decoded.size(), 1);

    // Naming only the field removes the action and puts the control back to cvtImmediate.
    run(QStringLiteral("[S]\nactVINExplosion=VIN\n[END]\n"));
    EXPECT_EQ(vin->validateType, TCDVValidateType::cvtImmediate);
    EXPECT_TRUE(field("VIN").actions().isEmpty());
}

TEST_F(ActionTest, ZipExplosionFillsCityStateAndCountyAndTheCityLists)
{
    FakeControl* zip = addControl(QStringLiteral("edtZip"), QStringLiteral("Zip"));
    FakeControl* cities = addControl(QStringLiteral("cbCity"), QStringLiteral("City"), cdvkind::ComboBox);
    FakeControl* radio = addControl(QStringLiteral("rgCity"), QStringLiteral("City"), cdvkind::RadioGroup);
    engine.AttachWindow(nullptr);
    engine.AttachWindow(&window);
    struct Seen {
        QString zip, state;
        QStringList cities;
        int index;
    } seen;
    // seen records the handler's inputs before the handler overwrites them.
    engine.setOnZipExplosion([&](TCDV&, const QString& z, QStringList& list, QString& state, QString& county, int& index) {
        seen = {z, state, list, index};
        list = z.startsWith(QLatin1String("462")) ? QStringList({"INDIANAPOLIS", "LAWRENCE"}) : QStringList({"GARY"});
        // The new index is the position of the current city in the new list. LAWRENCE is at 1 in
        // the first list. It is absent from {GARY}, where indexOf gives -1.
        index = list.indexOf(seen.cities.value(0));
        state = QStringLiteral("IN");
        county = QStringLiteral("MARION");
    });
    // The fifth item, XX, is the state passed into the handler before it answers.
    run(QStringLiteral("[S]\nactZipExplosion=Zip,City,State,County,XX\n[END]\n"));
    EXPECT_EQ(zip->validateType, TCDVValidateType::cvtOnExit);

    set(QStringLiteral("City"), QStringLiteral("LAWRENCE"));
    // The handler gets the zip, a list holding the current City value, the initial state XX and
    // index 0. City then takes the list entry at the returned index, 1. The combo gets the cities
    // as both items and descriptions, and the radio group gets them as values.
    engine.ControlChanged(QStringLiteral("Zip"), QStringLiteral("46226"), true);
    EXPECT_EQ(seen.zip, QStringLiteral("46226"));
    EXPECT_EQ(seen.state, QStringLiteral("XX")); // the initial state
    EXPECT_EQ(seen.cities, QStringList({"LAWRENCE"}));
    EXPECT_EQ(seen.index, 0);
    EXPECT_EQ(v("City"), QStringLiteral("LAWRENCE")); // CityIndex points at the second city
    EXPECT_EQ(v("State"), QStringLiteral("IN"));
    EXPECT_EQ(v("County"), QStringLiteral("MARION"));
    EXPECT_EQ(cities->items, QStringList({"INDIANAPOLIS", "LAWRENCE"}));
    EXPECT_EQ(cities->descriptions, cities->items);
    EXPECT_EQ(cities->itemIndex, 1);
    EXPECT_EQ(radio->values, QStringList({"INDIANAPOLIS", "LAWRENCE"}));

    // One city is taken whatever the index says.
    engine.ControlChanged(QStringLiteral("Zip"), QStringLiteral("46401"), true);
    EXPECT_EQ(v("City"), QStringLiteral("GARY"));

    run(QStringLiteral("[S]\nactZipExplosion=Zip\n[END]\n"));
    EXPECT_EQ(zip->validateType, TCDVValidateType::cvtImmediate);
}

TEST_F(ActionTest, CaptionsAndHintsGoToTheNamedControlsOfAField)
{
    FakeControl* label = addControl(QStringLiteral("lblA"), QStringLiteral("A"), cdvkind::Label);
    FakeControl* check = addControl(QStringLiteral("chkA"), QStringLiteral("A"), cdvkind::CheckBox);
    engine.AttachWindow(nullptr);
    engine.AttachWindow(&window);
    // * sends the caption to every control of field A. CHKA matches chkA without regard to case.
    // The last line gives a control but no text, and the label keeps Owner name.
    run(QStringLiteral("[S]\nactSetCaption=A,*,\"Owner name\"\nactSetHint=A,CHKA,\"Tick when\"\nactSetCaption=A,lblA\n[END]\n"));
    EXPECT_EQ(label->caption, QStringLiteral("Owner name"));
    EXPECT_EQ(check->caption, QStringLiteral("Owner name"));
    EXPECT_EQ(check->hint, QStringLiteral("Tick when"));
    // The label's hint keeps the fake control's initial value, so the hint reached chkA alone.
    EXPECT_EQ(label->hint, QStringLiteral("<unset>"));
}
