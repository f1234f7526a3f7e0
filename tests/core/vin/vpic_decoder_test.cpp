/*
 * Tests VpicDecoder against the installed vPIC database. It covers agreement with a labelled
 * reference set, the fields of one sound VIN, weights from rated weight classes, the per-fault
 * status string, correction of mistyped VINs, model-year reading and refusal of bad files.
 * csvFields and readLabelled parse the labelled CSV, whose comment lines carry the labelling date
 * used to fix the clock. The fixture opens one decoder for the whole suite and skips each test
 * when the database is missing. The model-year and open tests stand apart and use no shared
 * decoder.
 */
#include "app/clock.h"
#include "vin/vpic_decoder.h"
#include "vin/vpic_location.h"
#include "vpic_test_support.h"

#include "app/raz_error.h"

#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>

using namespace raz;

namespace {

// One labelled VIN: the reference's year, make and model, its source column, and the file line for
// messages.
struct Labelled {
    QString vin;
    QString source;
    int year = 0;
    QString make;
    QString model;
    int line = 0;
};

// One CSV record: fields separated by commas, double quotes around fields that
// hold commas or quotes, doubled quotes inside.
QStringList csvFields(const QString& line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one quote and skips its partner, and a lone
            // quote ends quoting; e.g. "a,""b""",c gives a,"b" and c.
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is added after the loop, so an empty line yields one empty field and a
    // trailing comma yields an empty last field.
    fields << field;
    return fields;
}

struct LabelledSet {
    QDate labelledOn;
    QList<Labelled> rows;
};

LabelledSet readLabelled(const QString& path)
{
    LabelledSet set;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return set;
    }
    QTextStream in(&f);
    // A '#' line containing 'on' and an ISO date sets the labelling date; a later match overwrites
    // an earlier one.
    static const QRegularExpression onDate(QStringLiteral("on (\\d{4}-\\d{2}-\\d{2})"));
    int lineNo = 0;
    bool header = true;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        ++lineNo;
        if (line.startsWith(u'#')) {
            const auto m = onDate.match(line);
            if (m.hasMatch())
                set.labelledOn = QDate::fromString(m.captured(1), Qt::ISODate);
            continue;
        }
        // The first non-comment line is the header and is skipped.
        if (header) {
            header = false;
            continue;
        }
        const QStringList f = csvFields(line);
        // A row without exactly five fields is reported and skipped, so the rest of the file is
        // still checked.
        if (f.size() != 5) {
            ADD_FAILURE() << path.toStdString() << ':' << lineNo << ": expected 5 fields";
            continue;
        }
        // Field order is vin, source, year, make, model; a non-numeric year reads as 0.
        set.rows.append({f[0], f[1], f[2].toInt(), f[3], f[4], lineNo});
    }
    return set;
}

class VpicDecoderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built only when the database is installed; otherwise SetUp skips each test before
        // s_decoder is used.
        if (test::vpicInstalled())
            s_decoder = std::make_unique<VpicDecoder>(VpicLocation::databasePath());
    }
    static void TearDownTestSuite() { s_decoder.reset(); }

    void SetUp() override { RAZ_SKIP_WITHOUT_VPIC(); }

    // Shared by all tests of the suite, so the database is opened once.
    static std::unique_ptr<VpicDecoder> s_decoder;
};

std::unique_ptr<VpicDecoder> VpicDecoderTest::s_decoder;

} // namespace

TEST_F(VpicDecoderTest, AgreesWithTheReferenceDecoderOnYearMakeAndModel)
{
    const LabelledSet set = readLabelled(QStringLiteral(RAZ_SOURCE_DIR "/tests/core/vin/data/vins.csv"));
    // At least 200 labelled rows and a labelling date are required before the agreement figure
    // means anything.
    ASSERT_GE(set.rows.size(), 200);
    ASSERT_TRUE(set.labelledOn.isValid()) << "the labelled set names no date";
    // The model year of a VIN depends on the current year: decode on the labelling day.
    ScopedClock day(QDateTime(set.labelledOn, QTime(12, 0)));

    int agreed = 0;
    QStringList disagreements;
    for (const Labelled& row : set.rows) {
        const VpicVehicle v = s_decoder->decode(row.vin);
        if (v.year == row.year && v.make == row.make && v.model == row.model) {
            ++agreed;
        } else {
            disagreements << QStringLiteral("line %1 %2: expected %3 %4 %5, decoded %6 %7 %8")
                                 .arg(row.line).arg(row.vin).arg(row.year).arg(row.make, row.model)
                                 .arg(v.year).arg(v.make, v.model);
        }
    }
    // The agreement and each disagreement are printed even when the test passes.
    const double percent = 100.0 * agreed / set.rows.size();
    std::cout << "vPIC decoder agreement: " << agreed << '/' << set.rows.size() << " (" << percent << "%)\n";
    for (const QString& d : disagreements)
        std::cout << "  " << d.toStdString() << '\n';
    // Integer form of agreed/rows >= 99%: with 200 rows, 198 agreed gives 19800 >= 19800 and
    // passes, while 197 gives 19700 and fails.
    EXPECT_GE(agreed * 100, set.rows.size() * 99) << agreed << " of " << set.rows.size() << " agree";
}

TEST_F(VpicDecoderTest, DecodesTheVehicleOfASoundVin)
{
    ScopedClock day(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    const VpicVehicle v = s_decoder->decode(QStringLiteral("1HGCM82633A004352"));
    EXPECT_TRUE(v.valid()) << v.status.toStdString();
    EXPECT_EQ(v.status, QString(20, u'0'));
    EXPECT_TRUE(v.checkDigitPassed);
    EXPECT_EQ(v.year, 2003);
    EXPECT_EQ(v.make, "Honda");
    EXPECT_EQ(v.model, "Accord");
    EXPECT_EQ(v.bodyClass, "Coupe");
    EXPECT_EQ(v.fuelType, "Gasoline");
    EXPECT_EQ(v.vehicleType, "Passenger Car");
    EXPECT_EQ(v.gvwrClass, "Class 1C: 4,001 - 5,000 lb (1,814 - 2,268 kg)");
    // The weight is the top of the class named above: 5000 for class 1C.
    EXPECT_EQ(v.weightPounds, 5000);
    EXPECT_TRUE(v.price.isEmpty());
}

namespace {
struct WeightCase {
    const char* vin;
    int pounds;
};
} // namespace

TEST_F(VpicDecoderTest, WeightIsTheTopOfTheRatedClass)
{
    ScopedClock day(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    const WeightCase cases[] = {
        {"7W8NBBD31PY171162", 3000},  // Class 1A: 3,000 lb or less
        {"1FT6W7L77SWG24842", 9000},  // Class 2G: 8,001 - 9,000 lb
        // Class 2H: the database's upper bound reads 1000; the class says 10,000 lb.
        {"1FT7W2BT2TEC24023", 10000},
        {"1FDUF4GN1RDA21062", 19500}, // Class 5
        {"RA96FMKL0SF007690", 33001}, // Class 8 has no top: its lower bound
    };
    for (const WeightCase& c : cases) {
        const VpicVehicle v = s_decoder->decode(QString::fromLatin1(c.vin));
        EXPECT_EQ(v.weightPounds, c.pounds) << c.vin << ' ' << v.gvwrClass.toStdString();
    }
    // No weight class in the data: no weight.
    EXPECT_FALSE(s_decoder->decode(QStringLiteral("1M8GDM9AXKP042788")).weightPounds.has_value());
}

namespace {
struct FaultCase {
    const char* vin;
    QList<VpicVehicle::Fault> faults;
    bool decoded; // make and model found
};
} // namespace

TEST_F(VpicDecoderTest, StatusTellsEachFault)
{
    ScopedClock day(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    const FaultCase cases[] = {
        {"1HGCM82633A004352", {}, true},
        // A wrong check digit is a fault, but the vehicle is still decoded.
        {"1HGCM82643A004352", {VpicVehicle::CheckDigit}, true},
        {"1HGCM82633A00435", {VpicVehicle::WrongLength, VpicVehicle::CheckDigit}, false},
        {"1HGCM82633AO04352", {VpicVehicle::BadCharacter, VpicVehicle::CheckDigit}, false},
        // Position 10 "U" and "0" encode no model year.
        {"1HGCM8263UA004352", {VpicVehicle::CheckDigit, VpicVehicle::ModelYear}, false},
        {"1HGCM82630A004352", {VpicVehicle::CheckDigit, VpicVehicle::ModelYear}, false},
        // No manufacturer has the identifier "00A".
        {"00AAAAAA5AA000000", {VpicVehicle::CheckDigit, VpicVehicle::UnknownManufacturer}, false},
    };
    for (const FaultCase& c : cases) {
        const VpicVehicle v = s_decoder->decode(QString::fromLatin1(c.vin));
        QString expected(20, u'0');
        // Each fault sets its own position in the 20-character status to '1', using the fault's
        // enum value as the index.
        for (VpicVehicle::Fault f : c.faults)
            expected[f] = u'1';
        EXPECT_EQ(v.status, expected) << c.vin;
        // valid() is true exactly when no fault is flagged.
        EXPECT_EQ(v.valid(), c.faults.isEmpty()) << c.vin;
        EXPECT_EQ(!v.make.isEmpty() && !v.model.isEmpty(), c.decoded) << c.vin;
    }
}

TEST_F(VpicDecoderTest, CorrectionDecodesTheCorrectedVinButKeepsTheFaults)
{
    ScopedClock day(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    // O for 0 and a stale check digit.
    const QString typed = QStringLiteral("1HGCM82643AO04352");
    // corrected turns the O into 0 and recomputes the ninth character, 4 becoming 3.
    EXPECT_EQ(VpicDecoder::corrected(typed), "1HGCM82633A004352");

    const VpicVehicle plain = s_decoder->decode(typed);
    // Decoded as typed, the bad character leaves the model empty.
    EXPECT_TRUE(plain.model.isEmpty());

    // With correction on, the corrected VIN is decoded, but the typed VIN's faults stay in the
    // status, so it is still not valid.
    const VpicVehicle fixed = s_decoder->decode(typed, true);
    EXPECT_EQ(fixed.decodedVin, "1HGCM82633A004352");
    EXPECT_EQ(fixed.model, "Accord");
    EXPECT_TRUE(fixed.has(VpicVehicle::BadCharacter));
    EXPECT_TRUE(fixed.has(VpicVehicle::CheckDigit));
    EXPECT_FALSE(fixed.valid());
}

namespace {
struct YearCase {
    const char* vin;
    int year;
};
} // namespace

TEST(VpicModelYear, ReadsTheCycleFromPositionSevenAndNeverPassesNextYear)
{
    ScopedClock day(QDateTime(QDate(2026, 12, 12), QTime(12, 0)));
    const YearCase cases[] = {
        {"1HGCM82633A004352", 2003}, // position 7 a digit: 1980 + cycle
        {"1HGCM826XAA004352", 1980},
        {"1HGCM8Z6XAA004352", 2010}, // a letter: 2010 + cycle
        {"5YJ3E1EA7KF317000", 2019},
        {"1HGCM8Z6XTA004352", 2026},
        {"1HGCM8Z6XVA004352", 2027}, // next year is allowed
        {"1HGCM8Z6XWA004352", 1998}, // 2028 is too late: thirty years back
        {"1HGCM8Z6XYA004352", 2000},
        {"1HGCM8Z6X0A004352", 0},
        {"1HGCM8Z6XUA004352", 0},
        {"1HGCM8Z6XZA004352", 0},
        {"1HGCM8Z6X", 0},
    };
    for (const YearCase& c : cases)
        EXPECT_EQ(VpicDecoder::modelYear(QString::fromLatin1(c.vin)), c.year) << c.vin;
}

TEST(VpicDecoderOpen, RefusesAMissingFileOrAFileThatIsNoVpicDatabase)
{
    // A path that does not exist throws.
    EXPECT_THROW(VpicDecoder(QStringLiteral("/nonexistent/vpic.lite.db")), RazError);
    QTemporaryDir dir;
    const QString other = dir.filePath(QStringLiteral("other.db"));
    {
        // The inner block closes f, so the text is on disk before the decoder opens a file that
        // exists but holds no database.
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all, just text");
    }
    // Braces, because VpicDecoder(other) as a statement would declare a variable named other
    // instead of constructing a temporary.
    EXPECT_THROW(VpicDecoder{other}, RazError);
}
