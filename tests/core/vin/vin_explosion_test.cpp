/*
 * Tests the VIN explosion stack in three parts. TVINExplosion decodes from the local vPIC
 * database. TFormActiveVinExplosion chooses once between that local decoder and a web decoder and
 * caches answers per VIN. VinExplosionHost turns the results into Name=value lines and warns on
 * invalid VINs. Two doubles stand in for collaborators: TableLookup maps (item, decoded name)
 * pairs to codes or throws, and ScriptedWebDecoder returns a preset reply, counts requests and can
 * fail its self-test or its request. The fixture skips without the vPIC database and holds a fixed
 * clock, because model years depend on the current date.
 */
#include "app/clock.h"
#include "app/raz_error.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"
#include "vin/form_active_vin_explosion.h"
#include "vin/vin_explosion.h"
#include "vin/vin_explosion_host.h"
#include "vin/vpic_location.h"
#include "vpic_test_support.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <gtest/gtest.h>

using namespace raz;

namespace {

// A VIN whose check digit passes; the bad-check variant differs only in the ninth character, so
// its check fails while the rest still decodes.
const QString kAccord = QStringLiteral("1HGCM82633A004352");
const QString kAccordBadCheck = QStringLiteral("1HGCM82643A004352");

// A lookup table in miniature: decoded names to the client's codes.
class TableLookup : public VinLookup {
public:
    // Keyed by the item's integer value and the decoded text exactly as given; a missing pair
    // yields nullopt, so the decoded value stands.
    QHash<QPair<int, QString>, QString> rows;
    // When set, translate throws for any item, with a message built from the item's source name.
    bool fail = false;

    std::optional<QString> translate(Item item, const QString& decoded) const override
    {
        if (fail)
            throw RazError(sourceName(item) + QStringLiteral(".DataSet must reference a TTable."));
        const auto it = rows.constFind({int(item), decoded});
        if (it == rows.cend())
            return std::nullopt;
        return *it;
    }
};

// The web decoder as the gateway will offer it, answering from a script and
// counting its requests.
class ScriptedWebDecoder : public VinWebDecoder {
public:
    // configured() and the self-test outcome decide whether automatic choice picks this decoder,
    // as the cases in ChoosesTheDecoderOnceAtCreation show.
    bool isConfigured = true;
    bool selfTestFails = false;
    bool noReply = false;
    VinExplosionResults reply;
    // Counts every explode call, failed ones included, so tests can tell a cached answer from a
    // fresh request.
    int requests = 0;

    bool configured() const override { return isConfigured; }
    void selfTest(const QString&) override
    {
        if (selfTestFails)
            throw RazError(QStringLiteral("SPELL2ND.2ND is missing"));
    }
    VinExplosionResults explode(const QString& vin) override
    {
        ++requests;
        if (noReply)
            throw RazError(QStringLiteral("Web Service VIN Request was unsuccessful"));
        // The reply is copied and stamped with the requested VIN, so the scripted reply itself
        // never changes between calls.
        VinExplosionResults r = reply;
        r.vin = vin;
        return r;
    }
};

class VinExplosionTest : public ::testing::Test {
protected:
    // Each test of this fixture is skipped when the vPIC database is not installed.
    void SetUp() override { RAZ_SKIP_WITHOUT_VPIC(); }

    // A new local decoder over the installed database on each call.
    static std::unique_ptr<TVINExplosion> local()
    {
        return std::make_unique<TVINExplosion>(VpicLocation::databasePath());
    }

    // A decoder object in web-backed mode over a scripted web decoder.
    std::unique_ptr<TFormActiveVinExplosion> webForm(ScriptedWebDecoder** web)
    {
        // The form takes ownership of the scripted decoder, but its raw pointer goes back through
        // web, so a test can change the reply after creation.
        auto scripted = std::make_unique<ScriptedWebDecoder>();
        *web = scripted.get();
        auto form = std::make_unique<TFormActiveVinExplosion>(local(), std::move(scripted));
        // With the constructor's default choice, a configured scripted decoder whose self-test
        // passes must give web-backed mode.
        EXPECT_EQ(form->mode(), TFormActiveVinExplosion::Mode::WebBacked);
        return form;
    }

    // A fixed clock for the fixture's lifetime, so model years decode the same way on every run.
    ScopedClock m_day{QDateTime(QDate(2026, 12, 12), QTime(12, 0))};
};

} // namespace

TEST_F(VinExplosionTest, LookupTranslatesItemsAndFlagsWhichOnes)
{
    TableLookup lookup;
    lookup.rows.insert({int(VinLookup::Item::Body), QStringLiteral("Coupe")}, QStringLiteral("CP"));
    lookup.rows.insert({int(VinLookup::Item::Make), QStringLiteral("Honda")}, QStringLiteral("HOND"));
    auto vin = local();
    vin->setLookup(&lookup);
    // The VIN is given with extra characters; VIN() below shows only the first 17 are kept.
    vin->setVIN(kAccord + QStringLiteral("EXTRA"));

    EXPECT_EQ(vin->VIN(), kAccord);
    EXPECT_TRUE(vin->Valid());
    EXPECT_TRUE(vin->CheckDigitPassed());
    // Twenty '0' characters: a status with no fault flagged.
    EXPECT_EQ(vin->StatusCode(), QString(20, u'0'));
    EXPECT_EQ(vin->Body(), "CP");
    EXPECT_TRUE(vin->LookedUp(VinLookup::Item::Body));
    EXPECT_EQ(vin->Make(), "HOND");
    EXPECT_TRUE(vin->LookedUp(VinLookup::Item::Make));
    // No row: the decoded value stands, unflagged.
    EXPECT_EQ(vin->Model(), "Accord");
    EXPECT_FALSE(vin->LookedUp(VinLookup::Item::Model));
    EXPECT_EQ(vin->Fuel(), "Gasoline");
    EXPECT_EQ(vin->VehType(), "Passenger Car");
    EXPECT_EQ(vin->Year(), "2003");
    // The weight is the top of the decoded weight class.
    EXPECT_EQ(vin->Weight(), 5000);
    EXPECT_TRUE(vin->Price().isEmpty());
    EXPECT_EQ(vin->SpelledModel(), "Accord");

    // The next VIN clears the flags.
    vin->setVIN(QStringLiteral("1M8GDM9AXKP042788"));
    EXPECT_FALSE(vin->LookedUp(VinLookup::Item::Body));
    EXPECT_FALSE(vin->LookedUp(VinLookup::Item::Make));
}

TEST_F(VinExplosionTest, ReturnInfoLimitsWhatAFaultyVinReturns)
{
    struct Case {
        TVINExplosion::TReturnInfo info;
        QString vin;
        bool vehicle;
    };
    // riAlways returns the vehicle even for a failed check digit, riIfNoErrors only for a sound
    // VIN, and riNever not at all; Valid and CheckDigitPassed follow the VIN in every case.
    const Case cases[] = {
        {TVINExplosion::riAlways, kAccordBadCheck, true},
        {TVINExplosion::riIfNoErrors, kAccordBadCheck, false},
        {TVINExplosion::riIfNoErrors, kAccord, true},
        {TVINExplosion::riNever, kAccord, false},
    };
    auto vin = local();
    for (const Case& c : cases) {
        vin->setReturnInfo(c.info);
        vin->setVIN(c.vin);
        EXPECT_EQ(vin->Valid(), c.vin == kAccord);
        EXPECT_EQ(vin->CheckDigitPassed(), c.vin == kAccord);
        EXPECT_EQ(vin->Model() == "Accord", c.vehicle) << int(c.info) << ' ' << c.vin.toStdString();
        EXPECT_EQ(vin->Year() == "2003", c.vehicle);
        // Without a weight from the decoder the weight reads 9999.
        EXPECT_EQ(vin->Weight(), c.vehicle ? 5000 : 9999);
    }
}

TEST_F(VinExplosionTest, FixupDecodesTheCorrectedVinAsTheSecondVin)
{
    auto vin = local();
    vin->setAllowFixup(true);
    // The typed VIN has O for 0 and a wrong check digit; with fixup, the corrected VIN is reported
    // as VIN2 and decoded, but Valid stays false because the typed VIN's faults remain.
    vin->setVIN(QStringLiteral("1HGCM82643AO04352"));
    EXPECT_EQ(vin->VIN2(), kAccord);
    EXPECT_EQ(vin->Model(), "Accord");
    EXPECT_FALSE(vin->Valid());
}

TEST_F(VinExplosionTest, AFailingLookupEndsTheDecoding)
{
    TableLookup lookup;
    lookup.fail = true;
    auto vin = local();
    vin->setLookup(&lookup);
    // The lookup's exception propagates out of setVIN; its message names BodySource, so Body is
    // the first item translated.
    try {
        vin->setVIN(kAccord);
        FAIL() << "no error";
    } catch (const RazError& e) {
        EXPECT_EQ(e.text(), "BodySource.DataSet must reference a TTable.");
    }
}

TEST_F(VinExplosionTest, ChoosesTheDecoderOnceAtCreation)
{
    struct Case {
        TFormActiveVinExplosion::Choice choice;
        bool configured;
        bool selfTestFails;
        TFormActiveVinExplosion::Mode mode;
    };
    using C = TFormActiveVinExplosion::Choice;
    using M = TFormActiveVinExplosion::Mode;
    // Automatic picks the web decoder only when it is configured and its self-test passes; an
    // explicit Local or WebBacked choice holds whatever the decoder reports.
    const Case cases[] = {
        {C::Automatic, true, false, M::WebBacked},
        {C::Automatic, false, false, M::Local},
        {C::Automatic, true, true, M::Local},
        {C::Local, true, false, M::Local},
        {C::WebBacked, false, false, M::WebBacked},
    };
    for (const Case& c : cases) {
        auto web = std::make_unique<ScriptedWebDecoder>();
        web->isConfigured = c.configured;
        web->selfTestFails = c.selfTestFails;
        const TFormActiveVinExplosion form(local(), std::move(web), c.choice);
        EXPECT_EQ(form.mode(), c.mode) << int(c.choice) << c.configured << c.selfTestFails;
        EXPECT_EQ(form.Description(), c.mode == M::WebBacked ? "VIN Explosion powered by Vintelligence"
                                                               : "VIN Explosion powered by NHTSA vPIC");
    }
    // The gateway is not built yet: automatic means local.
    const TFormActiveVinExplosion standard(local(), std::make_unique<UnconfiguredVinWebDecoder>());
    EXPECT_EQ(standard.mode(), M::Local);

    // Setting text is trimmed and matched without regard to case; anything else, the empty text
    // included, means Automatic.
    EXPECT_EQ(TFormActiveVinExplosion::choiceFromSetting(" Web "), C::WebBacked);
    EXPECT_EQ(TFormActiveVinExplosion::choiceFromSetting("LOCAL"), C::Local);
    EXPECT_EQ(TFormActiveVinExplosion::choiceFromSetting(""), C::Automatic);
    EXPECT_EQ(TFormActiveVinExplosion::choiceFromSetting("vendor"), C::Automatic);
}

TEST_F(VinExplosionTest, WebDecoderIsAskedOncePerVin)
{
    ScriptedWebDecoder* web = nullptr;
    auto form = webForm(&web);
    web->reply.make = QStringLiteral("Honda");
    web->reply.valid = true;

    // The second call passes the same VIN with blanks around it and is served from the first
    // answer, so the changed reply is not seen and only one request is made.
    form->Explode(kAccord);
    web->reply.make = QStringLiteral("changed");
    form->Explode(QStringLiteral("  ") + kAccord + QStringLiteral(" "));
    EXPECT_EQ(web->requests, 1);
    EXPECT_EQ(form->results().make, "Honda");

    // With forced refresh, the same VIN is requested again and the changed reply comes through.
    form->setForceVinRefresh(true);
    form->Explode(kAccord);
    EXPECT_EQ(web->requests, 2);
    EXPECT_EQ(form->results().make, "changed");
    form->setForceVinRefresh(false);

    // A different VIN, here one with a bad check digit, makes a new request.
    form->Explode(kAccordBadCheck);
    EXPECT_EQ(web->requests, 3);
}

TEST_F(VinExplosionTest, AFailedRequestLeavesNothingOfThePreviousVinAndIsRetried)
{
    ScriptedWebDecoder* web = nullptr;
    auto form = webForm(&web);
    web->reply.make = QStringLiteral("Honda");
    web->reply.valid = true;
    form->Explode(kAccord);
    ASSERT_TRUE(form->results().valid);

    // A failed request clears the earlier VIN's results, keeps the requested VIN in them and
    // records the error text.
    web->noReply = true;
    form->Explode(kAccordBadCheck);
    EXPECT_FALSE(form->results().valid);
    EXPECT_TRUE(form->results().make.isEmpty());
    EXPECT_EQ(form->results().vin, kAccordBadCheck);
    EXPECT_EQ(form->lastError(), "Web Service VIN Request was unsuccessful");

    // The failed VIN was not cached: asking again makes the third request, which succeeds.
    web->noReply = false;
    form->Explode(kAccordBadCheck);
    EXPECT_EQ(web->requests, 3);
    EXPECT_TRUE(form->results().valid);
}

TEST_F(VinExplosionTest, ExplodeVinListsTheDecodedVehicle)
{
    // Local choice with no web decoder at all.
    TFormActiveVinExplosion form(local(), nullptr, TFormActiveVinExplosion::Choice::Local);
    test::ScriptedPrompt prompt;
    QStringList values{QStringLiteral("Stale=1")};
    // The stale entry is gone: ExplodeVIN replaces the list with nine lines in a fixed order
    // ending in VALID.
    VinExplosionHost::ExplodeVIN(form, kAccord, values);
    EXPECT_EQ(values, QStringList({"Type=Passenger Car", "Make=Honda", "Fuel=Gasoline", "Year=2003", "Body=Coupe",
                                   "Model=Accord", "Price=", "Weight=5000", "VALID=TRUE"}));
    EXPECT_TRUE(prompt.said().isEmpty());
}

TEST_F(VinExplosionTest, ExplodeVinWarnsOnlyForAFullLengthInvalidVin)
{
    TFormActiveVinExplosion form(local(), nullptr, TFormActiveVinExplosion::Choice::Local);
    struct Case {
        QString vin;
        bool warns;
    };
    // Only the 17-character VINs that fail, by check digit or by the letter O, draw the warning;
    // the 16-character and empty VINs get VALID=FALSE silently.
    const Case cases[] = {
        {kAccordBadCheck, true},
        {QStringLiteral("1M8GDM9AXKPO42788"), true},
        {kAccord.left(16), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        // A fresh recorder per case, so said() holds only that case's messages.
        test::ScriptedPrompt prompt;
        QStringList values{QStringLiteral("Make=Honda")};
        VinExplosionHost::ExplodeVIN(form, c.vin, values);
        // For these invalid VINs, the values are replaced by the single VALID=FALSE line.
        EXPECT_EQ(values, QStringList({"VALID=FALSE"})) << c.vin.toStdString();
        if (c.warns) {
            ASSERT_EQ(prompt.said().size(), 1) << c.vin.toStdString();
            EXPECT_EQ(prompt.said().first().kind, Prompt::Kind::Warning);
            EXPECT_EQ(prompt.said().first().text, "Invalid VIN entered. Check digit failure.");
        } else {
            EXPECT_TRUE(prompt.said().isEmpty()) << c.vin.toStdString();
        }
    }
}

TEST_F(VinExplosionTest, ExplodeVinReadsYearPriceAndWeightOfAWebReply)
{
    ScriptedWebDecoder* web = nullptr;
    auto form = webForm(&web);
    web->reply.valid = true;
    web->reply.vehType = QStringLiteral("P");
    // The type P passes through as given, year 19 comes out as 2019, and price 99999 comes out
    // blank, while 23450 below is kept.
    web->reply.year = QStringLiteral("19");
    web->reply.price = QStringLiteral("99999");
    web->reply.weight = 3150;
    QStringList values;
    VinExplosionHost::ExplodeVIN(*form, kAccord, values);
    EXPECT_EQ(values, QStringList({"Type=P", "Make=", "Fuel=", "Year=2019", "Body=", "Model=", "Price=",
                                   "Weight=3150", "VALID=TRUE"}));

    web->reply.price = QStringLiteral("23450");
    // A blank year gives an empty Year line rather than an error.
    web->reply.year = QStringLiteral(" ");
    VinExplosionHost::ExplodeVIN(*form, QStringLiteral("2HKRW2H86LH213098"), values);
    EXPECT_TRUE(values.contains("Price=23450"));
    EXPECT_TRUE(values.contains("Year="));

    // A 17-character VIN that fails the check digit is invalid whatever the
    // web service made of it, with or without a year in its answer.
    for (const char* year : {" ", "2019", "19"}) {
        web->reply.year = QString::fromLatin1(year);
        test::ScriptedPrompt checkPrompt;
        VinExplosionHost::ExplodeVIN(*form, kAccordBadCheck, values);
        EXPECT_EQ(values, QStringList({"VALID=FALSE"})) << year;
        EXPECT_TRUE(checkPrompt.saw("Invalid VIN entered. Check digit failure.")) << year;
    }

    // Without account values the gateway's decoder answers nothing: not valid.
    web->noReply = true;
    test::ScriptedPrompt prompt;
    // This VIN passes its check digit, yet a failed request still yields VALID=FALSE and the
    // check-digit warning.
    VinExplosionHost::ExplodeVIN(*form, QStringLiteral("1M8GDM9AXKP042788"), values);
    EXPECT_EQ(values, QStringList({"VALID=FALSE"}));
    EXPECT_TRUE(prompt.saw("Invalid VIN entered. Check digit failure."));
}

TEST_F(VinExplosionTest, ExplodeVinRefusesAYearThatIsNoDate)
{
    ScriptedWebDecoder* web = nullptr;
    auto form = webForm(&web);
    web->reply.valid = true;
    // The letter O makes the year no date, and the error quotes it as a first-of-January date.
    web->reply.year = QStringLiteral("2O19");
    QStringList values;
    try {
        VinExplosionHost::ExplodeVIN(*form, kAccord, values);
        FAIL() << "no error";
    } catch (const RazError& e) {
        EXPECT_EQ(e.text(), "'1/1/2O19' is not a valid date");
    }
}

TEST(VinYear, ReadsTheYearOfTheDateFirstOfJanuary)
{
    ScopedClock day(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    // One- and two-digit years are placed on a window around the clock's year: 76 gives 1976, but
    // 75 gives 2075, and 0 gives 2000. Three digits are padded to four, 987 becoming 0987, and
    // blanks are trimmed.
    const QPair<QString, QString> cases[] = {
        {"2003", "2003"}, {"03", "2003"}, {"3", "2003"}, {"76", "1976"}, {"75", "2075"},
        {"99", "1999"},   {"0", "2000"},  {"987", "0987"}, {" 2019 ", "2019"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(VinExplosionHost::fourDigitYear(in), out) << in.toStdString();
    // A zero year, five digits, letters, a sign, empty text and full-width digits all throw.
    for (const QString bad : {"0000", "20190", "19A", "-5", "", "２０１９"})
        EXPECT_THROW(VinExplosionHost::fourDigitYear(bad), RazError) << bad.toStdString();
}

TEST(VinExplosionHostTest, ACreationFailureIsRetriedAtTheNextVin)
{
    test::TempRoot root;
    int attempts = 0;
    // The factory counts its calls and builds a decoder over a vPIC file name in the temp root,
    // where no database has been put.
    VinExplosionHost host([&]() {
        ++attempts;
        auto local = std::make_unique<TVINExplosion>(root.file(VpicLocation::fileName()));
        return std::make_unique<TFormActiveVinExplosion>(std::move(local), nullptr);
    });
    QStringList values{QStringLiteral("Make=Honda")};
    try {
        // One ExplodeVIN makes two creation attempts before throwing, leaves values untouched and
        // keeps no window.
        host.ExplodeVIN(kAccord, values);
        FAIL() << "no error";
    } catch (const RazError& e) {
        EXPECT_TRUE(e.text().startsWith("Unable to load the vPIC database ")) << e.text().toStdString();
    }
    EXPECT_EQ(values, QStringList({"Make=Honda"}));
    EXPECT_EQ(host.window(), nullptr);
    EXPECT_EQ(attempts, 2);

    // Once the database is there, the next VIN gets its decoder.
    if (!test::vpicInstalled())
        return;
    ASSERT_TRUE(QFile::link(VpicLocation::databasePath(), root.file(VpicLocation::fileName())));
    host.ExplodeVIN(kAccord, values);
    // The next VIN triggers a third attempt, which now succeeds and leaves no stored creation
    // error.
    EXPECT_EQ(attempts, 3);
    EXPECT_TRUE(values.contains("Model=Accord"));
    EXPECT_TRUE(host.lastCreationError().isEmpty());
}

TEST_F(VinExplosionTest, RazCliChecksAndDecodes)
{
    const QString cli = QStringLiteral(RAZ_BIN_DIR "/raz-cli");
    test::TempRoot root;
    // Each run appends the temp data root, waits up to 30 seconds, stores standard output in out
    // and returns the exit code.
    auto run = [&](QStringList args, QByteArray* out) {
        args << QStringLiteral("--data-root") << root.path();
        QProcess p;
        p.start(cli, args);
        EXPECT_TRUE(p.waitForFinished(30000));
        *out = p.readAllStandardOutput();
        return p.exitCode();
    };
    QByteArray out;
    // Exit code 0 for a valid check or a successful decode, 1 otherwise; decode prints the same
    // lines as ExplodeVIN, one per line, and without --decoder the bad-check VIN gives
    // VALID=FALSE.
    EXPECT_EQ(run({"vin", "check", "1M8GDM9AXKP042788"}, &out), 0);
    EXPECT_EQ(out, "valid\n");
    EXPECT_EQ(run({"vin", "check", "1M8GDM9AXKPO42788"}, &out), 1);
    EXPECT_EQ(out, "invalid\n");
    EXPECT_EQ(run({"vin", "decode", kAccord, "--decoder", "local"}, &out), 0);
    EXPECT_EQ(out, "Type=Passenger Car\nMake=Honda\nFuel=Gasoline\nYear=2003\nBody=Coupe\nModel=Accord\nPrice=\n"
                   "Weight=5000\nVALID=TRUE\n");
    EXPECT_EQ(run({"vin", "decode", kAccordBadCheck}, &out), 1);
    EXPECT_EQ(out, "VALID=FALSE\n");
}
