/*
 * Tests TParse, the codec that turns name/value lists and typed records into host message text and
 * back, following a MessageLayout given either as a layout number or as text lines of section,
 * position, width, name and optional kind. In a message "$" separates positions within a section,
 * "^" separates sections and "%" ends the message. The tests cover gaps and dropped trailing
 * separators, split and comma-named fields, the field kinds, document submission mode, and how
 * problems are reported. Each test gets a fresh fixture whose ScriptedPrompt collects what the
 * codec reports and whose ScopedClock pins the current time, which the two-digit-year window
 * depends on.
 */
#include "app/clock.h"
#include "app/raz_error.h"
#include "host/field_value.h"
#include "host/parse.h"
#include "support/scripted_prompt.h"
#include "transaction_columns.h"

#include <gtest/gtest.h>

using namespace raz;
using FieldType = ParseRecord::FieldType;

namespace {

MessageLayout layoutOf(const char* text)
{
    // Each line of the text reads as "section position width name [kind]"; the second argument is
    // a fixed label.
    return MessageLayout::fromText(QString::fromLatin1(text), QStringLiteral("test layout"));
}

NameValueList listOf(std::initializer_list<const char*> lines)
{
    // Each line has the form "Name=value", the same form NameValueList::lines() gives back.
    QStringList l;
    for (const char* line : lines)
        l << QString::fromUtf8(line);
    return NameValueList(l);
}

// A record with one field F of the given type and value.
ValueRecord oneField(FieldType type, const QVariant& value = QVariant())
{
    ValueRecord r;
    r.addField(QStringLiteral("F"), type, value);
    return r;
}

QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// Message text with runs written as counts: "$[12]" stands for twelve "$",
// "^[6]" for six "^".
QString msg(const char* pattern)
{
    QString out;
    const QString p = QString::fromUtf8(pattern);
    for (qsizetype i = 0; i < p.size(); ++i) {
        // Only "$" or "^" followed directly by "[" starts a run; any other character, including a
        // lone "[", is copied as it is.
        if ((p[i] == QLatin1Char('$') || p[i] == QLatin1Char('^')) && i + 1 < p.size() && p[i + 1] == QLatin1Char('[')) {
            const qsizetype close = p.indexOf(QLatin1Char(']'), i);
            // For "$[12]": i is at "$", close is at "]", so mid(i + 2, close - i - 2) is "12" and
            // twelve "$" are appended.
            out += QString(p.mid(i + 2, close - i - 2).toInt(), p[i]);
            // The loop's ++i then steps past "]".
            i = close;
            continue;
        }
        out += p[i];
    }
    return out;
}

// The codec shows problems through the prompt; every test checks what it said.
class Codec : public ::testing::Test {
protected:
    // Declared first, so it is constructed before codec and destroyed after it.
    test::ScriptedPrompt prompt;
    // Parsing a six-digit date picks its century relative to this clock, so the "750101"/"740101"
    // cases depend on it.
    ScopedClock clock{QDateTime(QDate(2025, 6, 1), QTime(12, 0))};
    TParse codec;
};

} // namespace

// ---- examples of the message format -------------------------------------------

TEST_F(Codec, ReplyWithAnEmptyFieldSetsOnlyTheFieldsItCarries)
{
    ValueRecord regt = test::regtRecord();
    regt.setValue(QStringLiteral("StateCode"), str("IN01"));
    regt.setValue(QStringLiteral("CompanyCode"), str("CMF00001"));
    // In "0$$X%" position 1 is "0", position 2 is empty and position 3 is "X"; the empty position
    // leaves CompanyCode as it was.
    codec.parseIntoRecord(regt, str("0$$X%"), 0);
    EXPECT_EQ(regt.value(QStringLiteral("StateCode")), str("0"));
    EXPECT_EQ(regt.value(QStringLiteral("CompanyCode")), str("CMF00001"));
    EXPECT_EQ(regt.value(QStringLiteral("RequestCode")), str("X"));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(Codec, FreeTextSectionRunsToTheEndOfTheMessage)
{
    // Section 9 starts with the rest entry Section9: "$" stays in its text; in a
    // list reply "^" does too, while a record reply ends the section there.
    const QString reply = str("IN01$CMF1^^^^^^^^RegCombinedName=ANN LEE$JR|SMCity=A^B|SMZip=46204%trailing");
    // Layouts 0 and 2 both treat everything after the eighth "^" up to "%" as one value.
    for (int layout : {0, 2}) {
        NameValueList list;
        codec.parseIntoList(list, reply, layout);
        EXPECT_EQ(list.value(QStringLiteral("Section9")), str("RegCombinedName=ANN LEE$JR|SMCity=A^B|SMZip=46204"))
            << "layout " << layout;
    }
    ValueRecord regt = test::regtRecord();
    codec.parseIntoRecord(regt, reply, 0);
    // The record value stops before the first "^" that follows "A", so "B|SMZip=46204" is lost.
    EXPECT_EQ(regt.value(QStringLiteral("Section9")), str("RegCombinedName=ANN LEE$JR|SMCity=A"));
    EXPECT_EQ(regt.value(QStringLiteral("CompanyCode")), str("CMF1"));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(Codec, SplitFieldTravelsAcrossItsEntriesAndComesBackWhole)
{
    ValueRecord regt = test::regtRecord();
    regt.setValue(QStringLiteral("OwnAddress1"), str("  1234 NORTH MERIDIAN STREET APARTMENT 12B "));
    const QString message = codec.buildFromRecord(regt, 0);
    // Section 2 positions 15 and 16 take 30 characters each, blanks as "_".
    // A flag with no value travels as "N" (section 6, position 22).
    EXPECT_EQ(message, msg("^$[14]1234_NORTH_MERIDIAN_STREET_APA$RTMENT_12B^[4]$[21]N%"));

    ValueRecord back = test::regtRecord();
    codec.parseIntoRecord(back, message, 0);
    // Parsing turns "_" back into blanks and trims, so the leading and trailing blanks of the
    // original value do not come back.
    EXPECT_EQ(back.value(QStringLiteral("OwnAddress1")), str("1234 NORTH MERIDIAN STREET APARTMENT 12B"));

    // Layout 1 uses "|", so "_" survives; later entries of a short value stay empty.
    NameValueList company = listOf({"EmailAddress=ann_lee@example.com", "CompanyName=ACME MOTOR SALES"});
    // Layout 1 splits CompanyName over its entries with "|" for blanks and sends nothing for the
    // entries the value does not reach.
    const QString addCompany = codec.buildFromList(company, 1);
    EXPECT_EQ(addCompany, msg("^$ACME|MOTOR|SALES$[13]ann_lee@example.com%"));
    NameValueList parsed;
    codec.parseIntoList(parsed, addCompany, 1);
    EXPECT_EQ(parsed.value(QStringLiteral("EmailAddress")), str("ann_lee@example.com"));
    EXPECT_EQ(parsed.value(QStringLiteral("CompanyName")), str("ACME MOTOR SALES"));
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(Codec, SplitPartsAreGatheredFromNonEmptyEntriesInOrder)
{
    NameValueList list;
    codec.parseIntoList(list, str("$A_B$$C_D%"), layoutOf("1 1 5 Addr split\n1 2 5 Addr split\n1 3 5 Addr split\n1 4 5 Addr split"));
    // In "$A_B$$C_D%" positions 2 and 4 hold text; the empty positions 1 and 3 add nothing, and
    // the parts are joined with no separator between them, giving "A BC D".
    EXPECT_EQ(list.value(QStringLiteral("Addr")), str("A BC D"));
}

TEST(MessageText, DecodesBase36PairsInAHexPlaceSystem)
{
    // "=" followed by two digits from 0-9 and A-Z becomes the character whose code is the first
    // digit times 16 plus the second.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"NO=20FEE=2C=20SEE=20DMV", "NO FEE, SEE DMV"},
        {"=3D41", "=41"},      // replaced text is not read again
        {"A=00B", "A=00B"},    // 0 keeps the "="
        {"=0A", "\n"},          // 0 x 16 + 10
        {"=1Z", "3"},           // 1 x 16 + 35 = 51
        {"=2z", "=2z"},         // lower case is no digit
        {"=2", "=2"},           // too short at the end
        {"ab=", "ab="},
        {"==41", "=A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TParse::decodeMessageText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    // 35 x 16 + 35 = 595, so a result can lie beyond Latin-1.
    EXPECT_EQ(TParse::decodeMessageText(u"=ZZ"), QString(QChar(35 * 16 + 35)));
}

TEST_F(Codec, MessageTextIsDecodedInListRepliesOnly)
{
    const QString reply = str("^^^^^^^RATE=20IS=2010=25%");
    NameValueList list;
    // Seven "^" put the text in section 8; in a list "=20" becomes a blank and "=25" (2 x 16 + 5 =
    // 37) becomes "%".
    codec.parseIntoList(list, reply, 0);
    EXPECT_EQ(list.value(QStringLiteral("Msg1")), str("RATE IS 10%"));
    ValueRecord regt = test::regtRecord();
    codec.parseIntoRecord(regt, reply, 0);
    // A record keeps the same text undecoded.
    EXPECT_EQ(regt.value(QStringLiteral("Msg1")), str("RATE=20IS=2010=25"));
}

// ---- the text form of a request -------------------------------------------------

TEST_F(Codec, BuildWritesGapsAndDropsTrailingSeparators)
{
    const struct {
        const char* layout;
        std::initializer_list<const char*> values;
        const char* message;
    } cases[] = {
        {"1 1 0 A\n1 3 0 B", {"A=1", "B=2"}, "1$$2%"},
        {"1 1 0 A\n1 2 0 B\n1 3 0 C", {"A=1"}, "1%"},
        {"1 1 0 A\n1 2 0 B", {"B=2"}, "$2%"},
        {"1 1 0 A\n4 1 0 B", {"A=1", "B=2"}, "1^^^2%"},
        {"1 1 0 A\n2 1 0 B\n3 1 0 C", {"A=1", "C=3"}, "1^^3%"},
        {"1 1 0 A\n2 1 0 B\n2 2 0 C", {"A=1"}, "1%"},
        {"1 1 0 A\n2 1 0 B", {}, "%"},
        {"1 1 0 A", {"A=  padded  "}, "padded%"},
        {"1 1 0 A\n9 1 0 Section9 rest", {"A=1", "Section9= a$b^c "}, "1^[8] a$b^c %"},
        {"1 1 0 First,Last\n1 2 0 X", {"First=ANN", "Last=LEE", "X=1"}, "ANN LEE$1%"},
        {"1 1 0 NA\n1 2 0 NotUsed\n1 3 0 A", {"NA=1", "NotUsed=2", "A=3"}, "$$3%"},
    };
    // The cases show that an empty position still writes its "$", that trailing empty positions
    // and sections are dropped, and that each skipped section adds one "^". Values are trimmed
    // except in a rest section, which needs eight "^" to reach section 9 from section 1. A
    // comma-named entry joins its names' values with a blank, and entries named NA or NotUsed are
    // sent empty even when the list has a value for them.
    for (const auto& c : cases) {
        EXPECT_EQ(codec.buildFromList(listOf(c.values), layoutOf(c.layout)), msg(c.message))
            << c.layout;
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(Codec, StandardListMessagesHaveTheirSectionsInPlace)
{
    // A recovery-list request: sections 1 and 2 only.
    const NameValueList recovery = listOf({"StateCode=IN04", "CompanyCode=CMF1", "TransType=RLST", "MoxLevel=3",
                                           "ReqTransType=G", "FromDate=20240101"});
    // Layout 4 is used for the recovery list.
    EXPECT_EQ(codec.buildFromList(recovery, 4), msg("IN04$CMF1$[4]RLST$[11]3^G$20240101%"));
    // An inventory action reply carries messages in section 8: five "^" after section 3.
    NameValueList inventory;
    codec.parseIntoList(inventory, str("IN07$$$$$INVA$0^C1^SA$PL$ABC123^^^^^PLATE=20ISSUED%"), 5);
    // Only fields with text are stored, in layout order, and Msg1 is decoded.
    EXPECT_EQ(inventory.lines(), QStringList({"StateCode=IN07", "TransType=INVA", "TransStat=0", "Control=C1",
                                              "Action1=SA", "Type1=PL", "Serial1=ABC123", "Msg1=PLATE ISSUED"}));
    // A name search: block n of section 4 starts at position 4 + 12 (n - 1).
    NameValueList names;
    // Layout 3: by the formula above, owner block 2 starts at 4 + 12 = 16.
    codec.parseIntoList(names, str("^^^2$NA$NA$3$NA$SMITH$C77$$ID1$V1$NA$1 MAIN$$INDY$46204$$$ZED%"), 3);
    EXPECT_EQ(names.value(QStringLiteral("RecordCount")), str("2"));
    EXPECT_EQ(names.value(QStringLiteral("NumOwners1")), str("3"));
    EXPECT_EQ(names.value(QStringLiteral("LastName1")), str("SMITH"));
    EXPECT_EQ(names.value(QStringLiteral("ValID1")), str("V1"));
    EXPECT_EQ(names.value(QStringLiteral("Zipcode1")), str("46204"));
    EXPECT_EQ(names.value(QStringLiteral("LastName2")), str("ZED"));
    // Positions named NA are read past without being stored.
    EXPECT_FALSE(names.contains(QStringLiteral("NA")));
}

// ---- field kinds ------------------------------------------------------------------

TEST_F(Codec, KindsBuildTheirTextFromTypedFields)
{
    const struct {
        FieldType type;
        QVariant value;
        const char* kind;
        const char* text;
    } cases[] = {
        {FieldType::Text, str(" ABC "), "", "ABC"},
        {FieldType::Integer, 42, "", "42"},
        {FieldType::Currency, 1234.5, "", "1234.5"},
        {FieldType::Date, QDate(2024, 2, 29), "", "02/29/2024"},
        {FieldType::Date, QDate(2024, 2, 29), "date", "20240229"},
        {FieldType::Date, QVariant(), "date", ""},
        {FieldType::Text, str("02/29/2024"), "date", "20240229"},
        {FieldType::Integer, 5, "int", "5"},
        {FieldType::Integer, 0, "int", ""},
        {FieldType::Integer, -3, "int", ""},
        {FieldType::Currency, 12.34, "cents", "1234"},
        {FieldType::Currency, 12.345, "cents", "1235"},
        {FieldType::Currency, 1.005, "cents", "101"},
        {FieldType::Currency, 0.0, "cents", ""},
        {FieldType::Currency, -5.0, "cents", ""},
        {FieldType::Text, str("7.5"), "cents", "750"},
        {FieldType::Currency, 99.5, "whole", "100"},
        {FieldType::Currency, -1.0, "whole", ""},
        {FieldType::Text, str("Y"), "yn", "Y"},
        {FieldType::Text, str("N"), "yn", "N"},
        {FieldType::Text, QVariant(), "yn", "N"},
        {FieldType::Boolean, true, "yn", "Y"},
        {FieldType::Text, str("02/29/1980"), "mdy", "19800229"},
        {FieldType::Text, QVariant(), "mdy", ""},
        {FieldType::Text, str(" HELLO "), "msg", "HELLO"},
        {FieldType::Text, str(" raw text "), "rest", " raw text "},
        {FieldType::Text, str(" ID-7 "), "disp", "ID-7"},
    };
    // With no kind the value is written from its type (a date as MM/dd/yyyy). "date" writes
    // yyyyMMdd and also reads text dates. "int" and "cents" send zero or negative values as empty.
    // "cents" rounds half up, so 12.345 gives 1235 and 1.005 gives 101. "whole" rounds 99.5 to
    // 100. "yn" sends a missing value as "N". "rest" keeps outer blanks, while the other kinds
    // trim.
    for (const auto& c : cases) {
        const ValueRecord record = oneField(c.type, c.value);
        // An empty kind leaves only a trailing blank after the name.
        const QString layout = QStringLiteral("1 1 0 F %1").arg(QString::fromLatin1(c.kind));
        EXPECT_EQ(codec.buildFromRecord(record, MessageLayout::fromText(layout, str("t"))),
                  QString::fromUtf8(c.text) + QLatin1Char('%'))
            << c.kind << " " << qPrintable(FieldValue::text(c.value));
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(Codec, DocumentSubmissionSendsFlagsEmptyAndLeaseNamesAsLetters)
{
    const MessageLayout layout = layoutOf("1 1 0 LeaseNames int\n1 2 0 Flag yn");
    const struct {
        int leaseNames;
        const char* normal;
        const char* document;
    } cases[] = {{0, "$N%", "I%"}, {1, "1$N%", "S%"}, {2, "2$N%", "P%"}, {3, "3$N%", "U%"}, {4, "4$N%", "%"}};
    // In normal mode LeaseNames 0 goes out empty (the "int" rule) and the flag goes out as "N". In
    // document mode 0 to 3 become I, S, P and U, 4 becomes empty, and the "N" flag goes out empty,
    // so its trailing "$" is dropped too.
    for (const auto& c : cases) {
        ValueRecord r;
        r.addField(QStringLiteral("LeaseNames"), FieldType::Integer, c.leaseNames);
        r.addField(QStringLiteral("Flag"), FieldType::Text, str("N"));
        // The mode stays set on the codec, so each pass sets it both ways.
        codec.setDocumentSubmission(false);
        EXPECT_EQ(codec.buildFromRecord(r, layout), QString::fromLatin1(c.normal));
        codec.setDocumentSubmission(true);
        EXPECT_EQ(codec.buildFromRecord(r, layout), QString::fromLatin1(c.document));
    }
}

TEST_F(Codec, KindsStoreTextFormsInLists)
{
    const struct {
        const char* kind;
        const char* text;
        const char* stored; // nullptr: nothing stored
    } cases[] = {
        {"", "ABC DEF", "ABC DEF"},
        {"yn", "Y", "Y"},
        {"yn", "y", "N"},
        {"yn", "X", "N"},
        {"date", "20240229", "02/29/2024"},
        {"date", "240229", "02/29/2024"},
        {"date", "750101", "01/01/1975"}, // fifty years back from 2025 ...
        {"date", "740101", "01/01/2074"}, // ... is where the century window starts
        {"date", "2024022", nullptr},     // neither 8 nor 6 digits: no date
        {"date", "ABCDEFGH", nullptr},
        {"int", "42", "42"},
        {"int", "4x", "0"},
        {"int", "-5", "-5"},
        {"cents", "1234", "12.34"},
        {"cents", "5", "0.05"},
        {"cents", "-250", "-2.50"},
        {"whole", "15", "15.00"},
        {"msg", "A=20B", "A B"},
        {"mdy", "19800229", "02/29/1980"},
        {"disp", " CLEAR ", "CLEAR"},
        {"split", "A_B", "A B"},
    };
    // In lists "yn" keeps only an exact "Y" and stores "N" for anything else. Six-digit dates take
    // their century from a window that starts fifty years before the clock. "int" stores "0" for
    // "4x" without a report. "cents" divides by 100 and shows two decimals. "msg" is decoded, and
    // "split" turns "_" into blanks.
    for (const auto& c : cases) {
        NameValueList list;
        const QString layout = QStringLiteral("1 1 0 F %1").arg(QString::fromLatin1(c.kind));
        codec.parseIntoList(list, QString::fromUtf8(c.text) + QLatin1Char('%'), MessageLayout::fromText(layout, str("t")));
        if (c.stored)
            EXPECT_EQ(list.lines(), QStringList(QStringLiteral("F=") + QString::fromUtf8(c.stored))) << c.kind << " " << c.text;
        else
            EXPECT_TRUE(list.isEmpty()) << c.kind << " " << c.text;
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
}

TEST_F(Codec, KindsStoreTypedValuesInRecords)
{
    const struct {
        FieldType type;
        const char* kind;
        const char* text;
        QVariant stored;
    } cases[] = {
        {FieldType::Text, "", "ABC", str("ABC")},
        {FieldType::Currency, "", "12.5", 12.5},
        {FieldType::Date, "", "02/29/2024", QDate(2024, 2, 29)},
        {FieldType::Integer, "", "17", qint64(17)},
        {FieldType::Text, "yn", "Y", str("Y")},
        {FieldType::Text, "yn", "T", str("N")},
        {FieldType::Boolean, "yn", "Y", true},
        {FieldType::Date, "date", "20240229", QDate(2024, 2, 29)},
        {FieldType::Text, "date", "20240229", str("02/29/2024")},
        {FieldType::Date, "date", "2024", QVariant()},
        {FieldType::Integer, "int", "42", qint64(42)},
        {FieldType::Currency, "cents", "1234", 12.34},
        {FieldType::Integer, "cents", "1250", qint64(13)},
        {FieldType::Text, "cents", "1250", str("12.50")},
        {FieldType::Currency, "whole", "15", 15.0},
        {FieldType::Text, "msg", "A=20B", str("A=20B")},
        {FieldType::Text, "mdy", "19800229", str("02/29/1980")},
    };
    for (const auto& c : cases) {
        // Date fields start with a value so that the "2024" case shows the field being cleared to
        // an invalid QVariant, not left alone.
        ValueRecord record = oneField(c.type, c.type == FieldType::Date ? QVariant(QDate(2000, 1, 1)) : QVariant());
        const QString layout = QStringLiteral("1 1 0 F %1").arg(QString::fromLatin1(c.kind));
        codec.parseIntoRecord(record, QString::fromUtf8(c.text) + QLatin1Char('%'), MessageLayout::fromText(layout, str("t")));
        // Integer fields come back as qint64. "cents" into an Integer field rounds 12.50 to 13,
        // and "msg" text is not decoded in a record.
        EXPECT_EQ(record.value(0), c.stored) << c.kind << " " << c.text;
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// The codec converts dates by its own arithmetic: every day of the years
// around the calendar's turning points, and both ends of the range, must agree
// with QDate both ways.
TEST_F(Codec, DatesTravelAsQDateCountsThem)
{
    const MessageLayout layout = layoutOf("1 1 0 F date");
    ValueRecord out = oneField(FieldType::Date);
    ValueRecord in = oneField(FieldType::Date);
    // An ASSERT inside the lambda returns only from the lambda, so the loops carry on after a
    // failure.
    const auto check = [&](const QDate& date) {
        out.setValue(0, date);
        const QString text = codec.buildFromRecord(out, layout);
        ASSERT_EQ(text, date.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('%')) << qPrintable(date.toString());
        codec.parseIntoRecord(in, text, layout);
        ASSERT_EQ(in.value(0).toDate(), date) << qPrintable(text);
    };
    // The years cover the ends of the range and the leap-year rules for years divisible by 4, 100
    // and 400, both on and off the rule.
    for (const int year : {1, 4, 99, 100, 1600, 1899, 1900, 1999, 2000, 2024, 2100, 2400, 9999}) {
        for (QDate d(year, 1, 1); d.year() == year; d = d.addDays(1))
            check(d);
    }
    // No such day: the text is refused with the date error.
    for (const char* bad : {"20230229", "19000229", "20241301", "20240431", "00000101", "20240100"}) {
        codec.parseIntoRecord(in, str(bad) + QLatin1Char('%'), layout);
        // The count is 1 on every pass, so errors() holds only the reports of the latest call.
        EXPECT_EQ(codec.errors().size(), 1) << bad;
    }
    // Refused texts leave the field at the last good value, which is the final day checked.
    EXPECT_EQ(in.value(0).toDate(), QDate(9999, 12, 31));
}

// A count stored in an amount field must fit the amount's range (a fuzzed
// reply once overflowed the conversion).
TEST_F(Codec, HugeCountInAnAmountFieldIsOutOfRange)
{
    ValueRecord record = oneField(FieldType::Currency, 5.0);
    codec.parseIntoRecord(record, str("4444444444444444444%"), layoutOf("1 1 0 F int"));
    // The field keeps its old value; a report gives the field name and text on one line and the
    // reason on the next.
    EXPECT_EQ(record.value(0), QVariant(5.0));
    EXPECT_EQ(prompt.texts(),
              QStringList(str("FieldName:F; FieldText:4444444444444444444\n'4444444444444444444' is out of range")));
}

TEST_F(Codec, EqualValuesAreNotStoredAgain)
{
    const MessageLayout layout = layoutOf("1 1 0 Amount cents\n1 2 0 When date\n1 3 0 Flag yn\n1 4 0 Count int\n1 5 0 Name");
    ValueRecord r;
    r.addField(QStringLiteral("Amount"), FieldType::Currency, 12.34);
    r.addField(QStringLiteral("When"), FieldType::Date, QDate(2024, 2, 29));
    r.addField(QStringLiteral("Flag"), FieldType::Boolean, false);
    r.addField(QStringLiteral("Count"), FieldType::Integer, QVariant());
    r.addField(QStringLiteral("Name"), FieldType::Text, str("ANN"));
    // Each text converts to the value already held, so nothing changes: the null Count against "0"
    // and the false Flag against "N" also count as equal.
    codec.parseIntoRecord(r, str("1234$20240229$N$0$ANN%"), layout);
    EXPECT_EQ(r.changeCount(), 0);
    // Only Amount differs, so exactly one change is counted.
    codec.parseIntoRecord(r, str("1235$20240229$N$0$ANN%"), layout);
    EXPECT_EQ(r.changeCount(), 1);
    EXPECT_EQ(r.value(0), 12.35);
}

TEST_F(Codec, EmptyFieldsLeaveValuesAndBlankFieldsClearThem)
{
    const MessageLayout layout = layoutOf("1 1 0 A\n1 2 0 B\n1 3 0 C cents");
    ValueRecord r;
    r.addField(QStringLiteral("A"), FieldType::Text, str("keep"));
    r.addField(QStringLiteral("B"), FieldType::Text, str("old"));
    r.addField(QStringLiteral("C"), FieldType::Currency, 5.0);
    // A is empty in the message and C lies beyond its end, so both keep their values.
    codec.parseIntoRecord(r, str("$new%"), layout);
    EXPECT_EQ(r.value(0), str("keep"));
    EXPECT_EQ(r.value(1), str("new"));
    // Blank text trims to empty and clears a field: the text fields get an empty string and the
    // Currency field becomes invalid.
    codec.parseIntoRecord(r, str(" $ $  %"), layout);
    EXPECT_EQ(r.value(0), QString());
    EXPECT_EQ(r.value(1), QString());
    EXPECT_FALSE(r.value(2).isValid());
}

TEST_F(Codec, LeaseNamesLettersMapBackByExchange)
{
    const MessageLayout layout = layoutOf("1 1 0 LeaseNames int");
    const struct {
        bool document;
        const char* text;
        int value;
    } cases[] = {{false, "S", 1}, {false, "U", 3}, {false, "P", 0}, {false, "I", 0}, {false, "2", 2},
                 {true, "I", 0},  {true, "S", 1},  {true, "P", 2},  {true, "U", 3},  {true, "X", 0}};
    // Outside document mode "S" reads as 1, "U" as 3, "P" and "I" as 0, and digits as their
    // number. In document mode I, S, P and U read as 0 to 3 and any other letter as 0. The field
    // starts at 9, so 0 shows a value was actually stored.
    for (const auto& c : cases) {
        ValueRecord r;
        r.addField(QStringLiteral("LeaseNames"), FieldType::Integer, 9);
        codec.setDocumentSubmission(c.document);
        codec.parseIntoRecord(r, QString::fromLatin1(c.text) + QLatin1Char('%'), layout);
        EXPECT_EQ(r.value(0).toInt(), c.value) << c.text << " document " << c.document;
    }
}

TEST_F(Codec, CommaSeparatedNamesShareOneEntry)
{
    const MessageLayout layout = layoutOf("1 1 0 First,Middle,Last\n1 2 0 Code");
    const struct {
        const char* reply;
        const char* first;
        const char* middle;
        const char* last;
    } cases[] = {
        {"ANN Q LEE%", "ANN", "Q", "LEE"},
        {"ANN Q%", "ANN", "Q", ""},          // missing parts clear their field
        {"\"MARY ANN\",LEE%", "MARY ANN", "LEE", ""},
    };
    // The entry is split on blanks between the names and parts that are missing clear their field.
    // Quoted text keeps its blanks, and a comma also ends a part.
    for (const auto& c : cases) {
        ValueRecord r;
        for (const char* n : {"First", "Middle", "Last"})
            r.addField(QString::fromLatin1(n), FieldType::Text, str("old"));
        codec.parseIntoRecord(r, QString::fromLatin1(c.reply), layout);
        EXPECT_EQ(r.value(0), QString::fromLatin1(c.first)) << c.reply;
        EXPECT_EQ(FieldValue::text(r.value(1)), QString::fromLatin1(c.middle)) << c.reply;
        EXPECT_EQ(FieldValue::text(r.value(2)), QString::fromLatin1(c.last)) << c.reply;
    }
}

// ---- problems -----------------------------------------------------------------------

TEST_F(Codec, MissingFieldIsReportedOnBuildingAndSkippedOnParsing)
{
    const MessageLayout layout = layoutOf("1 1 0 A\n1 2 0 Missing\n1 3 0 B");
    ValueRecord r;
    r.addField(QStringLiteral("A"), FieldType::Text, str("1"));
    r.addField(QStringLiteral("B"), FieldType::Text, str("3"));
    // The missing field's position is still written empty, so B keeps its place.
    EXPECT_EQ(codec.buildFromRecord(r, layout), str("1$$3%"));
    EXPECT_EQ(prompt.texts(), QStringList(str("Field <Missing> is not found")));
    // errors() holds the same texts the prompt was given.
    EXPECT_EQ(codec.errors(), prompt.texts());
    EXPECT_EQ(prompt.said().first().kind, Prompt::Kind::Error);

    prompt.clear();
    codec.parseIntoRecord(r, str("x$y$z%"), layout);
    // value(1) is B, the second field added; "y" for the missing field is dropped without a
    // report.
    EXPECT_EQ(r.value(1), str("z"));
    EXPECT_TRUE(prompt.texts().isEmpty());
    // The next call starts with an empty error list.
    EXPECT_TRUE(codec.errors().isEmpty());
}

TEST_F(Codec, BadRepliesReportTheFieldAndKeepTheRest)
{
    const struct {
        const char* reply;
        const char* error;
        std::initializer_list<const char*> stored;
    } cases[] = {
        {"IN01$CMF1$[12]12x$$OK%", "FieldName:EFTAmount; FieldText:12x\n'12x' is not a valid integer value",
         {"StateCode=IN01", "CompanyCode=CMF1", "RegCertFee=OK"}},
        {"IN01$[7]20241332$T1%", "FieldName:DMVDate; FieldText:20241332\n'20241332' is not a valid date",
         {"StateCode=IN01", "TitleNum=T1"}},
        // A birth date is an encrypted column: its value is not repeated.
        {"^$[32]12345$N%", "FieldName:OwnA1Suffix; FieldText:****\n'****' is not a valid date",
         {"OwnA2MiddleName=N"}},
        {"IN01$CMF1", "The host reply is not terminated by \"%\"; it was read up to its end",
         {"StateCode=IN01", "CompanyCode=CMF1"}},
        {"^[40]X%", nullptr, {"Section9=^[32]X"}}, // from section 9 on, "^" is text
        {"IN01%CMF1$X", nullptr, {"StateCode=IN01"}},
        {"^[6]$[27]99999999999999999999$1%",
         "FieldName:Fee5; FieldText:99999999999999999999\n'99999999999999999999' is not a valid integer value",
         {"Fee6=0.01"}},
    };
    // A bad field is reported once and left out while the other fields are still stored. A reply
    // without "%" is reported but read to its end, and text after an early "%" is ignored. With
    // forty "^" the eight that reach section 9 are separators and the other 32 are text. A
    // twenty-digit fee is refused as an integer.
    for (const auto& c : cases) {
        prompt.clear();
        NameValueList list;
        // layout 0 is used for every case, and msg() expands the counted runs in both reply and
        // expectations.
        codec.parseIntoList(list, msg(c.reply), 0);
        QStringList stored;
        for (const char* s : c.stored)
            stored << msg(s);
        EXPECT_EQ(list.lines(), stored) << c.reply;
        EXPECT_EQ(prompt.texts(), c.error ? QStringList(QString::fromLatin1(c.error)) : QStringList()) << c.reply;
    }
}

TEST_F(Codec, RecordFieldOfAnotherTypeReportsTheConversion)
{
    // Layout 0 sends Lien1Amount as plain text while the table keeps a date there.
    ValueRecord regt = test::regtRecord();
    codec.parseIntoRecord(regt, msg("IN01^^$[18]5000$X%"), 0);
    // The text cannot convert to the column's type; the report names the field and the other
    // fields are still set.
    EXPECT_EQ(prompt.texts(), QStringList(str("FieldName:Lien1Amount; FieldText:5000\n'5000' is not a valid date")));
    EXPECT_EQ(regt.value(QStringLiteral("StateCode")), str("IN01"));
    EXPECT_EQ(regt.value(QStringLiteral("Lien2Code")), str("X"));
}

TEST_F(Codec, ValuesThatCannotTravelAreReportedAndLeftOut)
{
    const struct {
        const char* layout;
        FieldType type;
        QVariant value;
        const char* message;
        const char* error;
    } cases[] = {
        {"1 1 0 F int\n1 2 0 G", FieldType::Text, str("abc"), "$g%",
         "FieldName:F; FieldText:abc\n'abc' is not a valid integer value"},
        {"1 1 0 F cents\n1 2 0 G", FieldType::Text, str("12x"), "$g%",
         "FieldName:F; FieldText:12x\n'12x' is not a valid floating point value"},
        {"1 1 0 F date\n1 2 0 G", FieldType::Text, str("31/31/2020"), "$g%",
         "FieldName:F; FieldText:31/31/2020\n'31/31/2020' is not a valid date"},
        {"1 1 0 F mdy\n1 2 0 G", FieldType::Text, str("someday"), "$g%",
         "FieldName:F; FieldText:someday\n'someday' is not a valid date"},
        {"1 1 0 F\n1 2 0 G", FieldType::Text, str("A$B"), "$g%",
         "FieldName:F; FieldText:A$B\nThe value holds one of the message separators \"$\", \"^\" or \"%\""},
        {"1 1 0 F rest\n1 2 0 G", FieldType::Text, str("50%"), "$g%",
         "FieldName:F; FieldText:50%\nThe value holds \"%\", which ends a message"},
        {"1 1 4 F split\n1 2 4 F split\n1 3 0 G", FieldType::Text, str("ABCD EFGH"), "ABCD$_EFG$g%",
         "FieldName:F; FieldText:ABCD EFGH\nThe value is longer than the 8 characters the message holds for it"},
    };
    // Each value that cannot travel is reported and its position is left empty, while G is still
    // sent. A rest value may hold "$" and "^" but not "%". The split field holds 2 x 4 = 8
    // characters: the first eight of "ABCD EFGH" are sent, with the blank as "_", and the overflow
    // is reported.
    for (const auto& c : cases) {
        prompt.clear();
        ValueRecord r = oneField(c.type, c.value);
        r.addField(QStringLiteral("G"), FieldType::Text, str("g"));
        EXPECT_EQ(codec.buildFromRecord(r, layoutOf(c.layout)), QString::fromLatin1(c.message)) << c.layout;
        EXPECT_EQ(prompt.texts(), QStringList(QString::fromUtf8(c.error))) << c.layout;
    }
}

TEST_F(Codec, SeparatorIsFoundWhereverItStandsInAPlainValue)
{
    // Values are copied and checked a block of characters at a time: every
    // length around the block size, clean and with a separator at each place.
    const MessageLayout layout = layoutOf("1 1 0 F\n1 2 0 G");
    for (int length = 1; length <= 20; ++length) {
        QString value;
        for (int i = 0; i < length; ++i)
            value += QChar(u'a' + i);
        prompt.clear();
        ValueRecord clean = oneField(FieldType::Text, value);
        clean.addField(QStringLiteral("G"), FieldType::Text);
        // G has no value, so its trailing "$" is dropped.
        EXPECT_EQ(codec.buildFromRecord(clean, layout), value + QStringLiteral("%")) << length;
        EXPECT_TRUE(prompt.texts().isEmpty()) << length;
        for (int at = 0; at < length; ++at) {
            for (const QChar separator : {u'$', u'^', u'%'}) {
                QString bad = value;
                bad[at] = separator;
                prompt.clear();
                ValueRecord r = oneField(FieldType::Text, bad);
                r.addField(QStringLiteral("G"), FieldType::Text, str("g"));
                // Whichever separator and wherever it stands, F is left out, G is sent and exactly
                // one report is made.
                EXPECT_EQ(codec.buildFromRecord(r, layout), str("$g%")) << bad.toStdString();
                EXPECT_EQ(prompt.texts().size(), 1) << bad.toStdString();
            }
        }
    }
}

TEST_F(Codec, OversizeMessageIsReported)
{
    NameValueList list;
    list.setValue(QStringLiteral("Section9"), QString(5000, QLatin1Char('x')));
    const QString message = codec.buildFromList(list, 0);
    // 5000 characters, plus eight "^" to reach section 9, plus "%", gives 5009. The message is
    // still returned whole, and the 4096 limit is only reported.
    EXPECT_EQ(message.size(), 5000 + 8 + 1);
    EXPECT_EQ(prompt.texts(), QStringList(str("The message is 5009 characters long; the host takes at most 4096")));
}

TEST_F(Codec, UnknownLayoutNumberIsRefused)
{
    NameValueList list;
    // The tests above use layouts 0 to 5; 6 and -1 throw RazError instead of returning.
    EXPECT_THROW(codec.buildFromList(list, 6), RazError);
    EXPECT_THROW(codec.parseIntoList(list, str("%"), -1), RazError);
}
