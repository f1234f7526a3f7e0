#pragma once

#include "app/company.h"
#include "app/core_startup.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/field.h"
#include "support/scripted_prompt.h"
#include "support/temp_root.h"
#include "transactions/dm_process.h"
#include "transactions/standalone_process.h"
#include "validation/cdv.h"
#include "validation/cdv_table.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

#include <memory>

namespace raz::test {

// One data root for the whole test program, built from the shipped seeds and
// rule data: two companies (a dealer and a ZUR customer programme company)
// with every table. Each test starts with empty transaction tables and a
// fresh transaction module on the dealer company.
class ProcessFixture : public ::testing::Test {
public:
    static constexpr int kDealer = 1;
    static constexpr int kZur = 2;

    static void SetUpTestSuite()
    {
        s_root = new TempRoot;
        copyFolder(preparedRoot(), s_root->path());
        ZAZAVizavidivav::create({s_root->path(), QStringLiteral(RAZ_BIN_DIR "/raz-cli")});
        ScriptedPrompt quiet;
        startCore();
    }
    static void TearDownTestSuite()
    {
        TCompany::reset();
        TDatabase::shutdown();
        ZAZAVizavidivav::reset();
        delete s_root;
        s_root = nullptr;
    }

    // A data root with every table and the two companies, made once per set
    // of shipped data and copied by each test program: building the tables
    // and loading the seeds takes seconds, copying them a few milliseconds.
    static QString preparedRoot()
    {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QDirIterator it(QStringLiteral(RAZ_BIN_DIR "/data"), QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString& f : files) {
            QFile file(f);
            if (file.open(QIODevice::ReadOnly))
                hash.addData(f.toUtf8() + file.readAll());
        }
        const QString base = QStringLiteral(RAZ_BIN_DIR "/test-roots/");
        const QString folder = base + QStringLiteral("transactions-") + QString::fromLatin1(hash.result().toHex().left(12));
        QDir().mkpath(base);
        QLockFile lock(base + QStringLiteral("transactions.lock"));
        lock.setStaleLockTime(0);
        lock.lock();
        if (!QFileInfo::exists(folder + QStringLiteral("/ready"))) {
            QDir(folder).removeRecursively();
            QDir().mkpath(folder);
            ZAZAVizavidivav::create({folder, QStringLiteral(RAZ_BIN_DIR "/raz-cli")});
            {
                ScriptedPrompt quiet;
                startCore();
                for (const auto& [name, cmf, dealer, type] : {std::tuple{"ACME MOTORS", "ACME0001", "D1234", "C"},
                                                              std::tuple{"ZUR SERVICE", "ZUR00001", "Z9876", "P"}}) {
                    const int id = TCompany::Add(QString::fromLatin1(name), QString::fromLatin1(cmf),
                                                 QString::fromLatin1(dealer), QString::fromLatin1(type));
                    TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(id));
                }
            }
            TCompany::reset();
            TDatabase::shutdown();
            ZAZAVizavidivav::reset();
            QFile ready(folder + QStringLiteral("/ready"));
            ready.open(QIODevice::WriteOnly);
        }
        return folder;
    }

    static void copyFolder(const QString& from, const QString& to)
    {
        QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + source.mid(from.size());
            QDir().mkpath(QFileInfo(target).path());
            QFile::copy(source, target);
        }
    }

protected:
    void SetUp() override { useCompany(kDealer); }
    void TearDown() override { module.reset(); }

    // Loads a company with empty transaction tables and a fresh module.
    void useCompany(int id)
    {
        module.reset();
        company().Load(id);
        auto& db = TDatabase::instance();
        const QString co = db.schema(QStringLiteral("dbCompany"));
        for (const char* t : {"Regt", "RegtPg", "Inquiry", "inqArc", "AddCo"})
            db.exec(QStringLiteral("delete from %1.\"%2\"").arg(co, QString::fromLatin1(t)));
        db.exec(QStringLiteral("delete from %1.\"Lien\"").arg(db.schema(QStringLiteral("dbData"))));
        module = std::make_unique<TStandaloneProcess>();
        p().tblRegT().open();
        p().tblInquiry().open();
    }

    TdmProcess& p() { return module->process(); }
    TCDVTable& regt() { return p().tblRegT(); }
    std::string value(const char* field) { return regt().fieldByName(QString::fromLatin1(field))->text().toStdString(); }
    std::string errors() { return p().ddvRegT().errors().join(QLatin1Char('\n')).toStdString(); }

    // A new registration keyed as a clerk keys it, validated and posted; its status text.
    std::string keyNew(const QString& control, const QString& type, const QList<QPair<QString, QString>>& values)
    {
        regt().append();
        p().NewRegtRecord(control);
        p().setOpenRegtControl(control);
        p().StartRegtRules();
        p().KeyRegtValue(QStringLiteral("PlateTagCode"), type);
        for (const auto& [field, v] : values)
            p().KeyRegtValue(field, v);
        p().ValidateRegt();
        return value("MOXL1");
    }

    static TempRoot* s_root;
    std::unique_ptr<TStandaloneProcess> module;
    ScriptedPrompt prompt;
};

inline TempRoot* ProcessFixture::s_root = nullptr;

} // namespace raz::test
