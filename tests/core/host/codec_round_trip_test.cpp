/*
 * Round-trip tests of TParse. A record or a name-value list is filled with sample values chosen
 * per layout entry kind, built into a message, and parsed back into a fresh container. The text
 * form of every field must match on both sides. Each test also expects no codec errors and no
 * prompt texts collected by ScriptedPrompt.
 */
#include "host/field_value.h"
#include "host/parse.h"
#include "support/scripted_prompt.h"
#include "transaction_columns.h"

#include <gtest/gtest.h>

using namespace raz;
using FieldType = ParseRecord::FieldType;

namespace {

// A value every kind carries unchanged there and back, in the field's type.
QVariant sampleValue(FieldType type, FieldKind kind, int n)
{
    // The entry kind decides first. Rest carries "$" and "|" inside its value, and Mdy and Date
    // use February 29 to pass a leap day. Int, Cents and Whole give text for a text column and a
    // number otherwise.
    switch (kind) {
    case FieldKind::Rest: return QStringLiteral("SMName=ANN LEE|SMCity=X$Y|RegCombinedName=LEE ANN");
    case FieldKind::Split: return QStringLiteral("%1 MAIN ST").arg(n);
    case FieldKind::YesNo: return QStringLiteral("Y");
    case FieldKind::Mdy: return QStringLiteral("02/29/1980");
    case FieldKind::Disp: return QStringLiteral("ID-%1").arg(n);
    case FieldKind::Msg: return QStringLiteral("MESSAGE %1 FOR YOU").arg(n);
    case FieldKind::Date: return type == FieldType::Date ? QVariant(QDate(2024, 2, 29)) : QVariant(QStringLiteral("02/29/2024"));
    case FieldKind::Int: return type == FieldType::Text ? QVariant(QStringLiteral("3")) : QVariant(qint64(3));
    case FieldKind::Cents: return type == FieldType::Text ? QVariant(QStringLiteral("12.34")) : QVariant(12.34);
    case FieldKind::Whole: return type == FieldType::Text ? QVariant(QStringLiteral("15.00")) : QVariant(15.0);
    case FieldKind::Text: break;
    }
    // A plain Text kind falls back to the column type, and n keeps the values distinct: the 5th
    // entry of an Integer column gets 45.
    switch (type) {
    case FieldType::Integer: return qint64(40 + n);
    case FieldType::Currency:
    case FieldType::Float: return 1000.5 + n;
    case FieldType::Date: return QDate(2023, 1, 1).addDays(n);
    case FieldType::Boolean: return true;
    case FieldType::Text: break;
    }
    return QStringLiteral("V%1 X").arg(n);
}

// n counts placeholders too, so each value follows its entry's position in the layout. A field
// already set, by make() or by an earlier entry of the same name, keeps its value.
void fill(ValueRecord& record, const MessageLayout& layout)
{
    int n = 0;
    for (const LayoutEntry& e : layout.entries()) {
        ++n;
        if (e.placeholder)
            continue;
        const int field = record.indexOf(e.name);
        if (!record.value(field).isValid())
            record.setValue(field, sampleValue(record.type(field), e.kind, n));
    }
}

} // namespace

TEST(CodecRoundTrip, RecordLayoutsCarryEveryFieldThereAndBack)
{
    test::ScriptedPrompt prompt;
    const struct {
        int layout;
        ValueRecord (*make)();
    } cases[] = {{0, &test::regtRecord}, {2, &test::inquiryRecord}};
    for (const auto& c : cases) {
        const MessageLayout& layout = MessageLayout::standard(c.layout);
        ValueRecord sent = c.make();
        fill(sent, layout);
        TParse codec;
        const QString message = codec.buildFromRecord(sent, c.layout);
        ValueRecord received = c.make();
        codec.parseIntoRecord(received, message, c.layout);
        int compared = 0;
        for (const QString& name : layout.fieldNames()) {
            const int field = sent.indexOf(name);
            // Some layout entries do not match the column's type (plain text
            // into a date column); those report and stay empty on both trips.
            EXPECT_EQ(FieldValue::text(received.value(field)), FieldValue::text(sent.value(field)))
                << "layout " << c.layout << ": " << qPrintable(name);
            ++compared;
        }
        // The count shows the comparison ran once for every name the layout lists.
        EXPECT_EQ(compared, layout.fieldNames().size());
        EXPECT_TRUE(codec.errors().isEmpty()) << qPrintable(codec.errors().join(QLatin1Char('|')));
    }
    EXPECT_TRUE(prompt.texts().isEmpty());
}

// Every standard layout is checked through a name-value list with text values. A repeated name is
// set once, and both sides' lines are sorted so field order does not count.
TEST(CodecRoundTrip, EveryLayoutCarriesAListThereAndBack)
{
    test::ScriptedPrompt prompt;
    for (int number = 0; number < MessageLayout::kStandardCount; ++number) {
        const MessageLayout& layout = MessageLayout::standard(number);
        NameValueList sent;
        int n = 0;
        for (const LayoutEntry& e : layout.entries()) {
            ++n;
            if (!e.placeholder && !sent.contains(e.name))
                sent.setValue(e.name, FieldValue::text(sampleValue(FieldType::Text, e.kind, n)));
        }
        TParse codec;
        const QString message = codec.buildFromList(sent, number);
        NameValueList received;
        codec.parseIntoList(received, message, number);
        QStringList expected = sent.lines();
        QStringList got = received.lines();
        expected.sort();
        got.sort();
        EXPECT_EQ(got, expected) << "layout " << number;
        EXPECT_TRUE(codec.errors().isEmpty()) << qPrintable(codec.errors().join(QLatin1Char('|')));
    }
    // The prompt collects any message the codec would show; a clean round trip shows none.
    EXPECT_TRUE(prompt.texts().isEmpty());
}
