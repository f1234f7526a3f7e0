/*
 * Tests TCDVEncBase, which encrypts text with AES to Base64 for storage and turns it back, as well
 * as machineCode. The cases check encrypted lengths, the pass-through of null, empty and plain
 * text, the rejection of bad block counts, known AES answers and key derivation, and the optional
 * read and write handlers.
 */
#include "app/raz_error.h"
#include "app/system_security_code.h"
#include "data/cdv_enc_base.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

using namespace raz;

TEST(CDVEncBase, LengthsAndRecognition)
{
    TCDVEncBase enc;
    enc.setPassphrase(QStringLiteral("014AF79B87038CC3"));
    struct Case {
        int length;
        int encryptedLength;
        const char* ending;
    };
    // The last block holds up to fifteen bytes plus a count. So 1 to 15 characters fit in one
    // 16-byte block (24 Base64 characters, ending ==), while 16 to 31 need 32 bytes (44
    // characters, ending =). Empty text stays empty.
    const Case cases[] = {{0, 0, ""}, {1, 24, "=="}, {15, 24, "=="}, {16, 44, "="}, {17, 44, "="}, {31, 44, "="}};
    for (const Case& c : cases) {
        const QString plain(c.length, QLatin1Char('7'));
        const QString stored = enc.encrypt(plain).toString();
        SCOPED_TRACE(c.length);
        EXPECT_EQ(stored.size(), c.encryptedLength);
        EXPECT_TRUE(stored.endsWith(QLatin1String(c.ending)));
        // Both decrypt and readText must give the original text back.
        EXPECT_EQ(enc.decrypt(stored).toString(), plain);
        EXPECT_EQ(enc.readText(stored), plain);
    }
}

TEST(CDVEncBase, NullEmptyAndTextsWithEqualsPassThrough)
{
    TCDVEncBase enc;
    // Null variants stay null and empty strings stay empty, in both directions.
    EXPECT_TRUE(enc.encrypt(QVariant()).isNull());
    EXPECT_TRUE(enc.decrypt(QVariant()).isNull());
    EXPECT_EQ(enc.encrypt(QString()).toString(), QString());
    EXPECT_EQ(enc.writeText(QString()).toString(), QString());
    // Typed with "=": stored as typed, and reading it back tries to decrypt it.
    EXPECT_EQ(enc.writeText(QStringLiteral("A=B")).toString(), QStringLiteral("A=B"));
    EXPECT_EQ(enc.encrypt(QStringLiteral("A=B")).toString(), QStringLiteral("A=B"));
    EXPECT_THROW(enc.readText(QStringLiteral("A=B")), RazError);
    // Plain stored text reads as itself.
    EXPECT_EQ(enc.decrypt(QStringLiteral("123456789")).toString(), QStringLiteral("123456789"));
    EXPECT_EQ(enc.readText(QStringLiteral("123456789")), QStringLiteral("123456789"));
}

TEST(CDVEncBase, BadBlockCountIsInvalidFileFormat)
{
    TCDVEncBase enc;
    const QStringList bad = {
        QStringLiteral("QUJD"),          // 3 bytes: not a whole block (and no "=": stays plain)
        QStringLiteral("QUJDRA=="),      // 4 bytes
        QStringLiteral("QUJDREVGR0g="),  // 8 bytes
        QStringLiteral("%%%="),          // not Base64 at all
    };
    // The first value has no '=' and is returned unchanged. Each of the others is either not
    // Base64 or decodes to a byte count that is not a whole number of 16-byte blocks, and must
    // throw with the text Invalid file format.
    EXPECT_EQ(enc.decrypt(bad[0]).toString(), bad[0]);
    for (int i = 1; i < bad.size(); ++i) {
        try {
            enc.decrypt(bad[i]);
            // Reached only if decrypt did not throw.
            FAIL() << qPrintable(bad[i]);
        } catch (const RazError& e) {
            EXPECT_EQ(e.text(), QStringLiteral("Invalid file format"));
        }
    }
}

TEST(CDVEncBase, KnownAnswersAndFinalBlockLayout)
{
    TCDVEncBase enc;
    // Until a passphrase is set the key is 16 zero bytes: AES-128 of a zero block.
    EXPECT_EQ(enc.encryptBytes(QByteArray(16, '\0')).left(16).toHex(), QByteArray("66e94bd4ef8a2c3b884cfa59ca342b2e"));
    // FIPS-197 appendix C.1.
    enc.setKey(QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    // One input block gives 32 bytes: the data block followed by the final block that holds the
    // count.
    const QByteArray cipher = enc.encryptBytes(QByteArray::fromHex("00112233445566778899aabbccddeeff"));
    ASSERT_EQ(cipher.size(), 32);
    EXPECT_EQ(cipher.left(16).toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
    // The final block of a whole-block value: fifteen zero bytes and a count of 0.
    TCDVEncBase check;
    check.setKey(QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    EXPECT_EQ(cipher.mid(16), check.encryptBytes(QByteArray()));
    // Key derivation: first 16 bytes of SHA-256.
    EXPECT_EQ(TCDVEncBase::deriveKey(QStringLiteral("abc")).toHex(), QByteArray("ba7816bf8f01cfea414140de5dae2223"));
    // setKey accepts only 16-byte keys; 15 bytes throw.
    EXPECT_THROW(enc.setKey(QByteArray(15, 'x')), RazError);
}

TEST(CDVEncBase, AnotherKeyGivesOtherTextWithoutError)
{
    TCDVEncBase a;
    a.setPassphrase(QStringLiteral("one"));
    TCDVEncBase b;
    b.setPassphrase(QStringLiteral("two"));
    const QString stored = a.encryptText(QStringLiteral("DL1234567"));
    // Decrypting with the wrong key returns different text rather than throwing.
    EXPECT_NE(b.decrypt(stored).toString(), QStringLiteral("DL1234567"));
}

TEST(CDVEncBase, Handlers)
{
    TCDVEncBase enc;
    const QString stored = enc.encryptText(QStringLiteral("S12"));
    // With handlers set, readText passes decrypted text and the display flag to onDecrypt, and
    // writeText hands text to onEncrypt. Plain text that is not encrypted comes back as stored,
    // without going through the handler.
    enc.setOnDecrypt([](const QString&, bool display) { return display ? QStringLiteral("***") : QStringLiteral("edit"); });
    enc.setOnEncrypt([](const QString& text) { return QVariant(QStringLiteral("H:") + text); });
    EXPECT_EQ(enc.readText(stored, true), QStringLiteral("***"));
    EXPECT_EQ(enc.readText(stored, false), QStringLiteral("edit"));
    EXPECT_EQ(enc.readText(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(enc.writeText(QStringLiteral("S12")).toString(), QStringLiteral("H:S12"));
}

TEST(MachineCode, ChainedXorOfTheMachineId)
{
    test::TempRoot root;
    root.write(QStringLiteral("machine-id"), "0102a0ff0000000000000000000000000\n");
    // seed 0x10: 01^10=11, 02^11=13, a0^13=b3, ff^b3=4c
    EXPECT_EQ(machineCode(0x10, root.file("machine-id")), QStringLiteral("1113B34C"));
    // A missing file and a file that is too short both give BAD CODE.
    EXPECT_EQ(machineCode(0x10, root.file("missing")), QStringLiteral("BAD CODE"));
    root.write(QStringLiteral("short"), "01\n");
    EXPECT_EQ(machineCode(0x10, root.file("short")), QStringLiteral("BAD CODE"));
}
