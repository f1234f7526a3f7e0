/*
 * Checks the accounting helpers that need no host, each by comparing exact output for fixed
 * inputs. These are the version numbering rule, the '@'/'^' exchange file text, and the reading of
 * DMS XML replies into prefixed name/value pairs. The fixed definition lists, the status texts and
 * the masking of passwords are checked the same way. A change to any of these formats fails here
 * before it reaches a posting.
 */
#include "accounting/acct_definitions.h"
#include "accounting/acct_exchange_file.h"
#include "accounting/acct_posting.h"
#include "accounting/acct_reply_reader.h"
#include "accounting/acct_version.h"

#include <gtest/gtest.h>

namespace raz::test {
namespace {

using namespace raz::acct;

TEST(AcctVersion, NextVersionFollowsTheDayAndSequenceRule)
{
    // A version is the day as yyyyMMdd followed by a two-digit sequence, so the first version of
    // 2026-12-13 is 2026121301.
    const QDate day(2026, 12, 13);
    const struct {
        QVariant previous;
        qint64 expected;
    } cases[] = {
        {QVariant(), 2026121301},                     // no version yet: sequence 1
        {QVariant(qint64(2026121303)), 2026121304},   // the same day: the next sequence
        {QVariant(qint64(2026121099)), 2026121301},   // 99 starts again at 1
        {QVariant(qint64(200702281)), 2026121301},    // nine digits: no sequence
        {QVariant(QStringLiteral("2026111207")), 2026121308}, // another day keeps counting the sequence
        {QVariant(QStringLiteral("20261A1207")), AcctVersion::Unreadable},
        {QVariant(QStringLiteral("-5")), AcctVersion::Unreadable},
    };
    // For example, "2026111207" from another day keeps its sequence 07 and moves to 08 on the new
    // day, giving 2026121308. 2026121099 wraps to sequence 01. Text that is not a positive number
    // gives AcctVersion::Unreadable.
    for (const auto& c : cases)
        EXPECT_EQ(AcctVersion::next(c.previous, day), c.expected) << c.previous.toString().toStdString();
    // A null day cannot form the day digits, so even a readable previous version gives Unreadable.
    EXPECT_EQ(AcctVersion::next(QVariant(qint64(2026121301)), QDate()), AcctVersion::Unreadable);
}

TEST(AcctExchangeFile, RowsRoundTripWithAtSignsAndCarets)
{
    const struct {
        QList<QStringList> rows;
        bool numbered;
        QString text;
    } cases[] = {
        {{{"DEMO01", "2026121301", "", "True"}}, false, "DEMO01@2026121301@@True^"},
        {{{"1", "a"}, {"2", ""}}, false, "1@a^2@^"},
        {{{"DEMO01", "8", "10|11"}, {"DEMO01", "9", "12"}}, true, "DEMO01@8@10|11@1^DEMO01@9@12@2^"},
        {{}, false, ""},
    };
    // Fields are joined by '@' and each row ends in '^'. A numbered row gains its 1-based row
    // number as a last field, so the second row "DEMO01@9@12" is written "DEMO01@9@12@2^". An
    // empty row list gives empty text.
    for (const auto& c : cases) {
        const QString written = AcctExchangeFile::write(c.rows, c.numbered);
        EXPECT_EQ(written, c.text);
        QList<QStringList> expected = c.rows;
        // read returns the number field like any other field, so the expected rows carry it too.
        if (c.numbered)
            for (int i = 0; i < expected.size(); ++i)
                expected[i] << QString::number(i + 1);
        EXPECT_EQ(AcctExchangeFile::read(written), expected) << c.text.toStdString();
    }
    // Only the first line counts; a file without a final "^" still gives its last row.
    EXPECT_EQ(AcctExchangeFile::read(QStringLiteral("a@b^c@d\r\nignored^")), (QList<QStringList>{{"a", "b"}, {"c", "d"}}));
    // sendName and recoverName wrap the given code as AI_<code>_Send.txt and
    // AI_<code>_Recover.txt.
    EXPECT_EQ(AcctExchangeFile::sendName(QStringLiteral("DTL")), QStringLiteral("AI_DTL_Send.txt"));
    EXPECT_EQ(AcctExchangeFile::recoverName(QStringLiteral("ADP")), QStringLiteral("AI_ADP_Recover.txt"));
}

TEST(AcctReplyReader, CapturedRepliesGiveTheNamesEachStepReads)
{
    // In the Adp dialect each name is the prefix plus the element or attribute name. Text is
    // trimmed, with inner runs of spaces collapsed to one. An empty element gives no entry at all.
    NameValueList v;
    // An ADP header reply with its values as elements and as attributes of StartWIP.
    ASSERT_TRUE(AcctReplyReader::read("<?xml version=\"1.0\"?>\n<StartWIP Stamp=\"A1\"><RtnCode>0</RtnCode>"
                                      "<ErrorMessage></ErrorMessage><TransID>01*50*EVR121326*7</TransID>"
                                      "<Note  x=\"1\">  two   words </Note><Flag On=\"Y\"/></StartWIP>",
                                      QStringLiteral("StartWIP_"), AcctReplyReader::Dialect::Adp, v));
    EXPECT_EQ(v.value(QStringLiteral("StartWIP_RtnCode")), QStringLiteral("0"));
    EXPECT_EQ(v.value(QStringLiteral("StartWIP_TransID")), QStringLiteral("01*50*EVR121326*7"));
    EXPECT_EQ(v.value(QStringLiteral("StartWIP_Stamp")), QStringLiteral("A1"));
    EXPECT_EQ(v.value(QStringLiteral("StartWIP_Note")), QStringLiteral("two words"));
    EXPECT_FALSE(v.contains(QStringLiteral("StartWIP_x"))); // attributes of other start tags are not read
    EXPECT_EQ(v.value(QStringLiteral("StartWIP_On")), QStringLiteral("Y")); // an empty tag's attributes are
    EXPECT_FALSE(v.contains(QStringLiteral("StartWIP_ErrorMessage")));

    // "Echo" content: each name=value word; a later element replaces an earlier value.
    NameValueList e;
    // ErrCnt appears twice; only the later value, 2, is kept.
    ASSERT_TRUE(AcctReplyReader::read("<R><Echo>StoreNo=01 CreditAmt=-12.50 junk</Echo><ErrCnt>1</ErrCnt><ErrCnt>2</ErrCnt></R>",
                                      QStringLiteral("ErrWIP_"), AcctReplyReader::Dialect::Adp, e));
    EXPECT_EQ(e.value(QStringLiteral("ErrWIP_StoreNo")), QStringLiteral("01"));
    EXPECT_EQ(e.value(QStringLiteral("ErrWIP_CreditAmt")), QStringLiteral("-12.50"));
    EXPECT_EQ(e.value(QStringLiteral("ErrWIP_ErrCnt")), QStringLiteral("2"));

    // R&R: every start tag's attributes and every content's words.
    NameValueList r;
    // The Rr dialect reads the attributes of every start tag, here RequestData's, and the
    // name=value words in any element's content.
    ASSERT_TRUE(AcctReplyReader::read("<JV><RequestData StoreNo=\"07\" Date=\"x\"/><Body>DMSRecKey=JV9</Body></JV>",
                                      QStringLiteral("RequestData_"), AcctReplyReader::Dialect::Rr, r));
    EXPECT_EQ(r.value(QStringLiteral("RequestData_StoreNo")), QStringLiteral("07"));
    EXPECT_EQ(r.value(QStringLiteral("RequestData_DMSRecKey")), QStringLiteral("JV9"));

    // An empty reply counts as read; a broken one does not.
    NameValueList none;
    // Whitespace alone counts as an empty reply and succeeds with no entries. Mismatched tags make
    // read return false.
    EXPECT_TRUE(AcctReplyReader::read("  \n", QStringLiteral("X_"), AcctReplyReader::Dialect::Adp, none));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(AcctReplyReader::read("<a><b></a>", QStringLiteral("X_"), AcctReplyReader::Dialect::Adp, none));

    // A reply far beyond any fixed buffer is read whole.
    QByteArray big = "<ErrWIP>";
    // 20000 ErrMsg elements with distinct texts make a reply of about half a megabyte, and
    // errorMessages must return one entry for each.
    for (int i = 0; i < 20000; ++i)
        big += "<ErrMsg>Line " + QByteArray::number(i) + "</ErrMsg>";
    big += "<ErrCnt>20000</ErrCnt></ErrWIP>";
    NameValueList b;
    ASSERT_TRUE(AcctReplyReader::read(big, QStringLiteral("ErrWIP_"), AcctReplyReader::Dialect::Adp, b));
    EXPECT_EQ(b.value(QStringLiteral("ErrWIP_ErrCnt")), QStringLiteral("20000"));
    EXPECT_EQ(AcctReplyReader::errorMessages(big).size(), 20000);
}

TEST(AcctDefinitions, ListsAndTextsAreComplete)
{
    // These counts pin the lists: adding or removing an element type, data format or status must
    // update the numbers here.
    ASSERT_EQ(elementTypes().size(), 17);
    EXPECT_STREQ(elementTypes().first().code, "AccountNo");
    EXPECT_STREQ(elementTypes().last().name, "Stat Count");
    EXPECT_EQ(elementTypeName(QStringLiteral("m13flag")), QStringLiteral("Month-13"));
    EXPECT_EQ(dataFormats().size(), 8);
    QStringList texts;
    // Walks the PostStatus values from None to PostedToDmsWithErrors as consecutive integers, so
    // those two must stay at the ends of the enum.
    for (int s = int(PostStatus::None); s <= int(PostStatus::PostedToDmsWithErrors); ++s)
        texts << statusText(PostStatus(s));
    EXPECT_EQ(texts.size(), 13);
    // removeDuplicates returning 0 means every status text is distinct; the text for None is the
    // empty one.
    EXPECT_EQ(texts.removeDuplicates(), 0);
    EXPECT_TRUE(texts.first().isEmpty());
}

TEST(AcctPosting, SecretsAreMaskedInMemosAndLogs)
{
    // The content of a Password element becomes "****" even when it holds an entity. The tags and
    // other elements stay as they are.
    EXPECT_EQ(TAcctPosting::maskSecrets(QStringLiteral("<UserID>A</UserID><Password>s3cr&amp;t</Password>")),
              QStringLiteral("<UserID>A</UserID><Password>****</Password>"));
    // A LoginPassword attribute value is masked while the attributes next to it are left
    // unchanged.
    EXPECT_EQ(TAcctPosting::maskSecrets(QStringLiteral("<X LoginPassword=\"abc\" y=\"1\"/>")),
              QStringLiteral("<X LoginPassword=\"****\" y=\"1\"/>"));
}

} // namespace
} // namespace raz::test
