/*
 * Tests the validation datasets TCDVTable and TCDVQuery. Columns named in their encrypt list are
 * encrypted when text is assigned and decrypted when text is read, with a TCDVEncBase doing the
 * work. They also test how the datasets notify the validation engines attached to them. Engines
 * are suspended while the dataset scrolls, revalidate afterwards, and have disabled fields cleared
 * before a post. The fixture creates three rows in company.Regt and gives the shared encryption
 * object a passphrase.
 */
#include "cdv_fixture.h"

#include "validation/cdv_query.h"

using namespace raz;

namespace {

class CDVDataSetTest : public test::StorageFixture {
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        TCDVErrorLog::instance().setFolder(root.file(QStringLiteral("LOGS")));
        // The two owner columns are memo columns, so encrypted text is not cut to a short width.
        db().exec(QStringLiteral("CREATE TABLE company.\"Regt\" (\"Control\" %1, \"Own1ID\" %2, \"Own2ID\" %2, \"Plate\" %3)")
                      .arg(declaredType(TFieldType::String, 8), declaredType(TFieldType::Memo, 0),
                           declaredType(TFieldType::String, 10)));
        db().exec(QStringLiteral("INSERT INTO company.\"Regt\" (\"Control\") VALUES ('C1'), ('C2'), ('C3')"));
        enc.setPassphrase(QStringLiteral("ABCDEF0123456789"));
    }
    void TearDown() override
    {
        TCDVErrorLog::instance().setFolder(QString());
        StorageFixture::TearDown();
    }

    // The encryption object must be set before open. NoSuchColumn in the list does not stop the
    // dataset from opening.
    template <typename DataSet>
    void openEncrypted(DataSet& ds)
    {
        ds.setDatabaseName(QStringLiteral("dbCompany"));
        ds.setEncryptFields({QStringLiteral("Own1ID"), QStringLiteral("Own2ID"), QStringLiteral("NoSuchColumn")});
        ds.setEncBase(&enc);
        ds.open();
    }

    // Reads the stored column straight from the database, bypassing any decryption by the dataset.
    QString stored(const QString& control, const char* column)
    {
        return db().scalar(QStringLiteral("select \"%1\" from company.Regt where Control = ?").arg(QLatin1String(column)),
                           {control}).toString();
    }

    TCDVEncBase enc;
    test::ScriptedPrompt prompt;
};

} // namespace

TEST_F(CDVDataSetTest, EncryptedColumnsDecryptTheirTextAndEncryptAssignedText)
{
    TCDVTable t;
    t.setTableName(QStringLiteral("Regt.db"));
    openEncrypted(t);
    TField* id = t.fieldByName(QStringLiteral("Own1ID"));
    t.edit();
    id->setText(QStringLiteral("123456789012345")); // 15 characters
    t.fieldByName(QStringLiteral("Own2ID"))->setText(QStringLiteral("1234567890123456"));
    t.post();

    // 24 Base64 characters ending in == hold 16 bytes, so 15 characters of text were stored as 16
    // bytes. With one more character, Own2ID grows to 44 characters.
    const QString raw = stored(QStringLiteral("C1"), "Own1ID");
    EXPECT_EQ(raw.size(), 24);
    EXPECT_TRUE(raw.endsWith(QLatin1String("==")));
    EXPECT_EQ(stored(QStringLiteral("C1"), "Own2ID").size(), 44);
    EXPECT_EQ(id->value().toString(), raw);                     // the raw value is the Base64 text
    EXPECT_EQ(id->displayText(), QStringLiteral("123456789012345"));
    EXPECT_EQ(id->text(), QStringLiteral("123456789012345"));

    // Raw values pass untouched; an empty identifier stays empty; text with "=" is stored as typed.
    t.next();
    t.edit();
    // setValue writes the raw value without encrypting it, and clearing the text stores null
    // instead of encrypting an empty string.
    id->setValue(QStringLiteral("plain"));
    t.fieldByName(QStringLiteral("Own2ID"))->setText(QString());
    t.post();
    EXPECT_EQ(stored(QStringLiteral("C2"), "Own1ID"), QStringLiteral("plain"));
    EXPECT_TRUE(db().scalar(QStringLiteral("select Own2ID is null from company.Regt where Control = 'C2'")).toBool());
    EXPECT_EQ(id->displayText(), QStringLiteral("plain"));
    t.edit();
    // Text containing = is stored as typed. Because the column is listed, reading it still
    // attempts decryption, which throws.
    id->setText(QStringLiteral("A=B"));
    t.post();
    EXPECT_EQ(stored(QStringLiteral("C2"), "Own1ID"), QStringLiteral("A=B"));
    EXPECT_THROW(id->displayText(), RazError); // reading it back tries to decrypt it

    // Columns not listed are plain.
    t.edit();
    t.fieldByName(QStringLiteral("Plate"))->setText(QStringLiteral("ABC123"));
    t.post();
    EXPECT_EQ(stored(QStringLiteral("C2"), "Plate"), QStringLiteral("ABC123"));
}

TEST_F(CDVDataSetTest, QueriesEncryptTooAndLosingTheEncryptionObjectRemovesTheReaders)
{
    TCDVQuery q;
    q.setSql(QStringLiteral("select * from Regt.db order by Control"));
    {
        TCDVEncBase local;
        local.setPassphrase(QStringLiteral("x"));
        q.setDatabaseName(QStringLiteral("dbCompany"));
        q.setEncryptFields({QStringLiteral("Own1ID")});
        q.setEncBase(&local);
        q.open();
        q.edit();
        q.fieldByName(QStringLiteral("Own1ID"))->setText(QStringLiteral("SECRET"));
        q.post();
        EXPECT_EQ(q.fieldByName(QStringLiteral("Own1ID"))->displayText(), QStringLiteral("SECRET"));
        // Another object closes the dataset first.
        q.setEncBase(&enc);
        EXPECT_FALSE(q.active());
        q.setEncBase(&local);
        q.open();
    }
    // When the encryption object in use is destroyed, the dataset forgets it. The field then shows
    // the stored Base64 text as is.
    EXPECT_EQ(q.EncBase(), nullptr);
    const QString raw = stored(QStringLiteral("C1"), "Own1ID");
    EXPECT_NE(raw, QStringLiteral("SECRET"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("Own1ID"))->displayText(), raw);
}

TEST_F(CDVDataSetTest, TablesAndQueriesSuspendRevalidateAndClearTheirEngines)
{
    TCDVScheme scheme;
    TCDVProfile profile;
    profile.load({"[S]", "actDisable=Plate", "actRequire=Own1ID", "[END]"});
    scheme.setProfile(std::move(profile));

    // Both engines share the scheme and dataset and run S, which disables Plate and requires
    // Own1ID. Only the first engine is then set active, and the counters show which engines
    // revalidate.
    auto run = [&](TDataSet& ds, TCDV& active, TCDV& inactive) {
        int activeChecks = 0, inactiveChecks = 0;
        active.setOnAfterValidation([&](TCDV&) { ++activeChecks; });
        inactive.setOnAfterValidation([&](TCDV&) { ++inactiveChecks; });
        for (TCDV* e : {&active, &inactive}) {
            e->setCDVScheme(&scheme);
            e->setTable(&ds);
            e->setDisableAction(TCDVDisableAction::cdaClearOnDataPost);
            e->RunSection(QStringLiteral("S"));
        }
        // Attaching the same dataset again does not add the engine a second time; the dataset
        // lists two engines.
        active.setTable(&ds); // listed once
        active.setActive(true);
        bool suspendedInScroll = false, inactiveSuspended = false;
        ds.setBeforeScroll([&](TDataSet&) {
            suspendedInScroll = active.suspended();
            inactiveSuspended = inactive.suspended();
        });
        // During the scroll, only the active engine is suspended. After it, that engine validates
        // once, and Own1ID is empty on the new row.
        ds.next();
        EXPECT_TRUE(suspendedInScroll);
        EXPECT_FALSE(inactiveSuspended);
        EXPECT_FALSE(active.suspended());
        EXPECT_EQ(activeChecks, 1);
        EXPECT_EQ(inactiveChecks, 0);
        EXPECT_EQ(active.errors(), QStringList({"Own1ID: requirement was failed."}));

        // With its controls disabled the dataset tells nobody.
        ds.disableControls();
        ds.next();
        ds.enableControls();
        EXPECT_EQ(activeChecks, 1);

        // After two scrolls the cursor is on C3. With cdaClearOnDataPost, the disabled Plate is
        // emptied just before the row is written, so XYZ never reaches the table.
        ds.edit();
        ds.fieldByName(QStringLiteral("Plate"))->setAsString(QStringLiteral("XYZ"));
        ds.post();
    };

    {
        TCDVTable t;
        t.setTableName(QStringLiteral("Regt.db"));
        openEncrypted(t);
        TCDV active, inactive;
        run(t, active, inactive);
        EXPECT_EQ(t.engines().size(), 2);
        EXPECT_TRUE(stored(QStringLiteral("C3"), "Plate").isEmpty()); // the disabled field was cleared before the post
    }
    {
        TCDVQuery q;
        q.setSql(QStringLiteral("select * from Regt.db order by Control"));
        openEncrypted(q);
        TCDV active;
        {
            TCDV inactive;
            run(q, active, inactive);
            EXPECT_EQ(q.engines().size(), 2);
        }
        // When an engine is destroyed, the dataset removes it from its list.
        EXPECT_EQ(q.engines().size(), 1); // a destroyed engine drops out
        EXPECT_TRUE(stored(QStringLiteral("C3"), "Plate").isEmpty());

        // A query leaves inactive engines alone before a post.
        active.setActive(false);
        q.edit();
        q.fieldByName(QStringLiteral("Plate"))->setAsString(QStringLiteral("KEPT"));
        q.post();
        EXPECT_EQ(stored(QStringLiteral("C3"), "Plate"), QStringLiteral("KEPT"));
    }
}
