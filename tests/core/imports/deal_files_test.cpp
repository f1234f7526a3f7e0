// Reading deal files: the scramble keys (round trip with the test host's drop
// command), the mapping files' value rules, the deal buffer's lines and key table.

#include "app/comma_text.h"
#include "app/raz_error.h"
#include "imports/deal_buffer.h"
#include "imports/deal_scrambler.h"
#include "imports/dms_mapping.h"
#include "support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace raz {
namespace {

// The host-drop test below unscrambles the test host's files with these keys, so they have to
// match the ones the host scrambles with; the addend 73 also feeds the ".REY" key check further
// down.
const DealScrambler::Keys kKeys = DealScrambler::keysFrom(QStringLiteral("73"), QStringLiteral("81E58008205B392ADEDDB481F808C82474"));

// Gives an empty array when the file cannot be opened, so a missing file shows up later as a
// failed parse or a wrong row count rather than an exception here.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DealScrambler, KeysComeFromTheSettingsAndMalformedOnesAreRefused)
{
    EXPECT_TRUE(kKeys.valid());
    // Each pair breaks one setting: an empty addend, an addend of 256 where 73 is accepted, the
    // key with its last two characters cut off, and a key starting with "ZZ", which are not hex
    // digits.
    for (const auto& [addend, key] : {std::pair{"", "81E58008205B392ADEDDB481F808C82474"}, std::pair{"256", "81E58008205B392ADEDDB481F808C82474"},
                                      std::pair{"73", "81E58008205B392ADEDDB481F808C824"}, std::pair{"73", "ZZE58008205B392ADEDDB481F808C82474"}}) {
        const DealScrambler::Keys k = DealScrambler::keysFrom(QLatin1String(addend), QLatin1String(key));
        EXPECT_FALSE(k.valid()) << addend << ' ' << key;
        // Invalid keys still build a scrambler; the refusal comes from apply, so bad settings stop
        // the first file read instead of letting it through unchanged.
        EXPECT_THROW(DealScrambler(k).apply("DEAL", QStringLiteral("X.ADP")), RazError);
    }
}

TEST(DealScrambler, EachExtensionHasItsKeyAndScramblingTwiceGivesTheTextBack)
{
    const QByteArray text = "DealNo,BuyerLastName\r\nR0000001,VAN DYKE\r\n";
    const DealScrambler s(kKeys);
    // The extension is matched without regard to case, as the lower-case ".rey" and the mixed
    // ".Adp" names show; only ".REY" leaves a clear prefix.
    const struct {
        const char* name;
        int clear; // leading bytes left as they are
    } cases[] = {{"R0000001.REY", 12}, {"r0000001.rey", 12}, {"A0000001.ADP", 0}, {"deals.Adp", 0}, {"G0000001.ILX", 0}};
    for (const auto& c : cases) {
        const QByteArray scrambled = s.apply(text, QLatin1String(c.name));
        EXPECT_EQ(scrambled.left(c.clear), text.left(c.clear)) << c.name;
        // Eight bytes just past the clear prefix must differ, which shows the text was really
        // changed and not copied through.
        EXPECT_NE(scrambled.mid(c.clear, 8), text.mid(c.clear, 8)) << c.name;
        // Applying the same name's key a second time restores the text, so one call serves both to
        // scramble and to unscramble.
        EXPECT_EQ(s.apply(scrambled, QLatin1String(c.name)), text) << c.name;
    }
    // The name key: the file name upper-cased and reversed.
    int start = -1;
    // Only the file name counts, not its folder: "/x/y/ab.ilx" gives "ab.ilx", upper-cased
    // "AB.ILX", reversed "XLI.BA".
    EXPECT_EQ(s.keyFor(text, QStringLiteral("/x/y/ab.ilx"), &start), QByteArray("XLI.BA"));
    // The ".REY" key: the first 12 bytes raised by the addend.
    const QByteArray reyKey = s.keyFor(text, QStringLiteral("R.REY"), &start);
    // start reports where scrambling begins, 12 for ".REY", the same clear prefix the cases above
    // expect.
    EXPECT_EQ(start, 12);
    // The key is taken from the text itself: its first byte 'D' (68) plus the addend 73 is 141;
    // both sides are cast to quint8 because char may be signed and 141 would then read as
    // negative.
    EXPECT_EQ(quint8(reyKey[0]), quint8('D' + 73));
}

TEST(DealScrambler, TheTestHostsDropAndTheImportAgreeOnEveryScrambledFormat)
{
    test::TempRoot root;
    // Three deals with three per file put them all into one file, which is why the host must print
    // exactly one path.
    for (const char* format : {"ADP", "REY"}) {
        const QString dir = root.file(QLatin1String(format));
        QProcess host;
        host.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
                   {QStringLiteral("dms"), QStringLiteral("drop"), QStringLiteral("--format"), QLatin1String(format),
                    QStringLiteral("--count"), QStringLiteral("3"), QStringLiteral("--per-file"), QStringLiteral("3"),
                    QStringLiteral("--dir"), dir});
        // waitForFinished returns false on the 30 second timeout or a failed start, ending the
        // test before any output is read.
        ASSERT_TRUE(host.waitForFinished(30000));
        ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        const QStringList files = QString::fromUtf8(host.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(files.size(), 1);
        const QByteArray scrambled = readFile(files.first());
        // The full path is passed because the scrambler picks its key from the file's name and
        // extension.
        const QString clear = QString::fromUtf8(DealScrambler(kKeys).apply(scrambled, files.first()));
        const DelimitedDeals deals = DelimitedDeals::parse(clear);
        ASSERT_EQ(deals.rows.size(), 3) << format;
        // The format's own mapping file from the build's data folder, IN_ADP.CSV or IN_REY.CSV.
        const DmsMapping mapping = DmsMapping::load(QStringLiteral(RAZ_BIN_DIR "/data/import/IN_") + QLatin1String(format) + QStringLiteral(".CSV"));
        // The first row goes the way a buffered deal does: mapped to name=value items, joined into
        // one comma line, then split again by TDealBuffer::items.
        const QHash<QString, QString> items = TDealBuffer::items(toCommaText(mapping.map(deals.rows.first())));
        // The control number is the format's first letter and 0000001, so A0000001 for ADP and
        // R0000001 for REY.
        EXPECT_EQ(items.value(QStringLiteral("imp_Control")), QLatin1String(format).left(1) + QStringLiteral("0000001"));
        EXPECT_EQ(items.value(QStringLiteral("imp_VehVIN")).size(), 17);
        EXPECT_EQ(items.value(QStringLiteral("imp_DMSCode")), QLatin1String(format));
        // Whatever form the host writes the date in, the mapping's date rule must leave
        // MM/DD/YYYY.
        EXPECT_TRUE(items.value(QStringLiteral("imp_PurchaseDate")).contains(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$"))))
            << qPrintable(items.value(QStringLiteral("imp_PurchaseDate")));
    }
}

TEST(DmsMapping, ValuesAreReadByTheirTypeLetter)
{
    // C trims, upper-cases and cuts to the length (" van dyke " to "VAN D"), and a length of 0
    // keeps it whole with its apostrophe; N takes an optional minus and digits, so "12A" gives
    // empty; A drops "$" and "," and writes two decimals; D accepts ISO, slashes with one-digit
    // month and day, or eight bare digits, all written MM/DD/YYYY, while an impossible day such as
    // February 30, a word or an empty value give empty.
    const struct {
        char type;
        int length;
        const char* in;
        const char* out;
    } cases[] = {
        {'C', 5, " van dyke ", "VAN D"},      {'C', 0, "o'brien", "O'BRIEN"},    {'N', 0, "98611", "98611"},
        {'N', 0, "-12", "-12"},               {'N', 0, "12A", ""},               {'A', 0, "-125.5", "-125.50"},
        {'A', 0, "$31,850.00", "31850.00"},   {'A', 0, "n/a", ""},               {'D', 0, "2026-12-01", "12/01/2026"},
        {'D', 0, "12/01/2026", "12/01/2026"}, {'D', 0, "3/7/2026", "03/07/2026"}, {'D', 0, "12012026", "12/01/2026"},
        {'D', 0, "2026-02-30", ""},           {'D', 0, "tomorrow", ""},           {'D', 0, "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DmsMapping::convert(QLatin1Char(c.type), c.length, QLatin1String(c.in)), QLatin1String(c.out))
            << c.type << " '" << c.in << "'";
}

TEST(DmsMapping, AMalformedLineNamesTheFileAndLineAndConstantsAreKept)
{
    // The whole parse fails on the one bad type letter "Q" even though the line before it is good.
    EXPECT_THROW(DmsMapping::parse(QStringLiteral("h\nimp_Control,C,8,DEAL\nimp_X,Q,1,Y\n"), QStringLiteral("IN_X.CSV")), RazError);
    try {
        DmsMapping::parse(QStringLiteral("h\nimp_Control,C,eight,DEAL\n"), QStringLiteral("IN_X.CSV"));
        FAIL();
    } catch (const RazError& e) {
        EXPECT_EQ(e.text().left(16), QStringLiteral("IN_X.CSV, line 2"));
    }
    // The source name "deal_no" finds the row key "DEAL_NO", and ="GEN" is a constant written
    // whatever the row holds; type C upper-cases "g1", and the items come out in the mapping's
    // line order.
    const DmsMapping m = DmsMapping::parse(QStringLiteral("h\nimp_Control,C,8,deal_no\nimp_DMSCode,C,3,=\"GEN\"\n"), {});
    EXPECT_EQ(m.map({{QStringLiteral("DEAL_NO"), QStringLiteral("g1")}}),
              (QStringList{QStringLiteral("imp_Control=G1"), QStringLiteral("imp_DMSCode=GEN")}));
}

TEST(DelimitedDeals, QuotedFieldsKeepTheirCommasAndEmptyFieldsTheirPlace)
{
    // The input holds a quoted field with a comma, an empty field, a blank line and a row with
    // only two fields.
    const DelimitedDeals d = DelimitedDeals::parse(QStringLiteral("A,b,C\r\n\"x, y\",,z\r\n\r\n1,2\r\n"));
    // Header names are upper-cased, "b" becoming "B", so rows are looked up by capital names.
    EXPECT_EQ(d.header, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    // The blank line is skipped, giving two rows and not three.
    ASSERT_EQ(d.rows.size(), 2);
    EXPECT_EQ(d.rows[0].value(QStringLiteral("A")), QStringLiteral("x, y"));
    // The empty field keeps its place, so "z" still lands in C.
    EXPECT_EQ(d.rows[0].value(QStringLiteral("B")), QString());
    EXPECT_EQ(d.rows[0].value(QStringLiteral("C")), QStringLiteral("z"));
    EXPECT_EQ(d.rows[1].value(QStringLiteral("C")), QString()) << "a short row leaves the rest empty";
}

TEST(DealBuffer, ControlNumbersAreFoundExactlyAndLinesLeaveTheFileUntilItIsGone)
{
    test::TempRoot root;
    // pathIn gives where the buffer file lives inside a folder; the fixture deletes the same path
    // before each import test.
    const QString path = TDealBuffer::pathIn(root.path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Each line is comma-separated name=value items; the quotes on the second line keep the blank
    // inside VAN DYKE.
    f.write("imp_Control=1234,imp_Buyer1LastName=ONE\r\n"
            "imp_Control=123,\"imp_Buyer1LastName=VAN DYKE\",imp_Buyer1FirstName=ROB\r\n"
            "imp_Control=77,imp_Buyer1LastName=VAN DYKE\r\n");
    f.close();
    TDealBuffer buffer(path);
    buffer.load();
    ASSERT_EQ(buffer.lines().size(), 3);
    EXPECT_EQ(buffer.indexOfControl(QStringLiteral("123")), 1) << "123 must not find 1234";
    EXPECT_EQ(buffer.indexOfControl(QStringLiteral("12")), -1);
    EXPECT_EQ(TDealBuffer::items(buffer.lines()[1]).value(QStringLiteral("imp_Buyer1LastName")), QStringLiteral("VAN DYKE"));
    EXPECT_EQ(TDealBuffer::items(buffer.lines()[2]).value(QStringLiteral("imp_Buyer1LastName")), QStringLiteral("VAN"))
        << "unquoted, an item ends at the blank";
    // Removals change only the lines held in memory; the file changes at save.
    buffer.removeControl(QStringLiteral("123"));
    buffer.removeControl(QStringLiteral("1234"));
    buffer.save();
    TDealBuffer again(path);
    again.load();
    // Reloading shows both removals were written and the "77" line is now first.
    EXPECT_EQ(again.lines().size(), 1);
    EXPECT_EQ(again.indexOfControl(QStringLiteral("77")), 0);
    again.removeControl(QStringLiteral("77"));
    // Saving with no lines left deletes the file rather than writing an empty one.
    again.save();
    EXPECT_FALSE(QFileInfo::exists(path)) << "an empty buffer is deleted";
}

} // namespace
} // namespace raz
