/*
 * Checks the MessageLayout definitions used to read host messages. The built-in standard layouts
 * are checked in three ways: their field names must exist in the table records, they must have an
 * expected shape (entry count, separator, section order, free-text section 9 and last entry), and
 * their split runs must be marked. Layouts parsed from text must either load with their entries
 * ordered, or be refused with a RazError that names the file and the offending line.
 */
#include "app/raz_error.h"
#include "host/message_layout.h"
#include "transaction_columns.h"

#include <gtest/gtest.h>

using namespace raz;

TEST(MessageLayout, RecordLayoutsNameTheTableColumns)
{
    // Layouts 0 and 2 are the registration/title and inquiry records themselves:
    // every name they use must be a column (spelled without regard to case).
    const struct {
        int layout;
        ValueRecord record;
    } cases[] = {{0, test::regtRecord()}, {2, test::inquiryRecord()}};
    // Only the names a layout uses are checked against the record, so the record may hold extra
    // columns; the names may differ from the columns in case.
    for (const auto& c : cases) {
        for (const QString& name : MessageLayout::standard(c.layout).fieldNames())
            EXPECT_TRUE(c.record.hasField(name)) << "layout " << c.layout << ": " << qPrintable(name);
    }
}

TEST(MessageLayout, StandardLayoutsHaveTheirShape)
{
    const struct {
        int layout;
        int entries;
        QChar separator;
        QList<int> sections;
        bool freeText;
    } cases[] = {
        {0, 241, u'_', {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {1, 81, u'|', {1, 2, 7, 8}, false},
        {2, 125, u'_', {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
        {3, 35 + 120, u'_', {1, 2, 3, 4, 8}, false},
        {4, 33, u'_', {1, 2, 3, 8}, false},
        {5, 31, u'_', {1, 2, 3, 4, 8}, false},
    };
    for (const auto& c : cases) {
        const MessageLayout& layout = MessageLayout::standard(c.layout);
        EXPECT_EQ(layout.entries().size(), c.entries) << c.layout;
        EXPECT_EQ(layout.splitSeparator(), c.separator) << c.layout;
        // Section 9 is free text only in layouts 0 and 2, which are also the only ones whose
        // section list reaches 9.
        EXPECT_EQ(layout.isFreeTextSection(9), c.freeText) << c.layout;
        QList<int> sections;
        for (const LayoutEntry& e : layout.entries()) {
            // Consecutive duplicates are collapsed, so a section that reappeared after another
            // would show up twice and fail the comparison; this implies each section's entries lie
            // together in ascending order.
            if (sections.isEmpty() || sections.last() != e.section)
                sections << e.section;
        }
        EXPECT_EQ(sections, c.sections) << c.layout;
        // A free-text layout ends with the Section9 entry; every other layout ends with Msg10.
        EXPECT_EQ(layout.entries().last().name, c.freeText ? QStringLiteral("Section9") : QStringLiteral("Msg10"));
    }
    // The last name-search block starts at position 4 + 12 x 9.
    const LayoutEntry& lastBlock = MessageLayout::standard(3).entries().at(25 + 12 * 9);
    EXPECT_EQ(lastBlock.position, 112);
    EXPECT_EQ(MessageLayout::standard(3).entries().at(25 + 12 * 9 + 2).name, QStringLiteral("LastName10"));
}

TEST(MessageLayout, SplitRunsKnowTheirWidth)
{
    const MessageLayout& layout = MessageLayout::standard(0);
    int ends = 0;
    for (const LayoutEntry& e : layout.entries()) {
        // Only Split entries take part; splitWidth is read from the one named entry, and splitEnd
        // is counted on all of them.
        if (e.kind != FieldKind::Split)
            continue;
        if (e.name == QLatin1String("Lease2FirstName")) {
            EXPECT_EQ(e.splitWidth, 50);
        }
        ends += e.splitEnd ? 1 : 0;
    }
    // OwnAddress1, OwnDwellAddress1, OwnLocAddress1, Own1TimeAddress1, Lien1Supp,
    // Lien2Supp, InsAgent, Lease1Id, LeaseSupp2, Lease2FirstName, LeaseMailAddress.
    EXPECT_EQ(ends, 11);
}

TEST(MessageLayout, TextLayoutsAreReadOrRefusedWithTheirLine)
{
    // Lines starting with '#' and blank lines are skipped. The A,C entry is written after the date
    // entry but comes back first, so entries are ordered by section and position rather than by
    // text order.
    const MessageLayout layout = MessageLayout::fromText(
        QStringLiteral("# test\nseparator |\n2 1 0 B date\n\n1 3 10 A,C split\n"), QStringLiteral("t.layout"));
    ASSERT_EQ(layout.entries().size(), 2);
    EXPECT_EQ(layout.entries().first().names, QStringList({"A", "C"}));
    EXPECT_EQ(layout.entries().last().kind, FieldKind::Date);
    EXPECT_EQ(layout.splitSeparator(), QLatin1Char('|'));

    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 1 0 A\n1 2 0 B bogus", "t.layout, line 2: unknown field kind \"bogus\""},
        {"0 1 0 A", "t.layout, line 1: section \"0\" is not a number from 1 to 9"},
        {"10 1 0 A", "t.layout, line 1: section \"10\" is not a number from 1 to 9"},
        {"1 x 0 A", "t.layout, line 1: position \"x\" is not a number from 1"},
        {"1 1 -2 A", "t.layout, line 1: width \"-2\" is not a number from 0"},
        {"1 1 A", "t.layout, line 1: expected \"section position width name [kind]\", found \"1 1 A\""},
        {"1 1 0 A\n1 1 0 B", "t.layout, line 2: section 1, position 1 is given twice"},
        {"separator ab", "t.layout, line 1: expected \"separator C\" with one character"},
        {"# nothing", "t.layout: the layout has no entries"},
    };
    // Each bad text must throw, and the message must prefix the file name and 1-based line number;
    // a layout with no entries is reported without a line.
    for (const auto& c : cases) {
        try {
            MessageLayout::fromText(QString::fromLatin1(c.text), QStringLiteral("t.layout"));
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RazError& e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(c.error));
        }
    }
}
