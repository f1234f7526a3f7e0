/*
 * Prepares each import test on the transaction fixture's dealer company: it deletes the company's
 * deal buffer file and staging rows, points the import settings at a fresh temporary folder with
 * the ADP extension and the optional switches off, and builds the TdmdImport. A test then writes
 * deal files with drop, runs the import, and reads the outcome with column and registrations.
 * TearDown releases the import before the base fixture's own teardown.
 */
#pragma once

#include "../transactions/process_fixture.h"

#include "app/company.h"
#include "data/database.h"
#include "host/record_fields.h"
#include "imports/deal_buffer.h"
#include "imports/dm_import.h"

#include <QProcess>
#include <QTemporaryDir>

namespace raz::test {

// The transaction fixture with an import module on the dealer company, an
// empty import folder of its own, and deal files written by the real test
// host's drop command.
class ImportFixture : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        // Lines left in the buffer by an earlier test would otherwise be imported again.
        QFile::remove(TDealBuffer::pathIn(company().CompanyPath()));
        TDatabase& db = TDatabase::instance();
        // Rows staged by an earlier test would otherwise be copied in this one.
        db.exec(QStringLiteral("delete from %1.\"RegtImport\"").arg(db.schema(QStringLiteral("dbCompany"))));
        app().setImportDir(importDir.path());
        app().setImportExtension(QStringLiteral("ADP"));
        app().setImportTypeFileOrDirect(QString());
        app().setImportXMLFile(QString());
        app().setImportXSLTFile(QString());
        app().setImportFileSelect(false);
        app().setImportDialogSetting(false);
        app().setImportFlushAfter(false);
        app().setDefaultImportedTransactionType(QString());
        import = std::make_unique<TdmdImport>(p(), module->comboList());
    }
    void TearDown() override
    {
        import.reset();
        ProcessFixture::TearDown();
    }

    // "raz-testhost dms drop": the files written.
    QStringList drop(const QString& format, int count, int first = 1, int perFile = 1, const QString& dir = QString())
    {
        QProcess host;
        host.start(QStringLiteral(RAZ_BIN_DIR "/raz-testhost"),
                   {QStringLiteral("dms"), QStringLiteral("drop"), QStringLiteral("--format"), format, QStringLiteral("--count"),
                    QString::number(count), QStringLiteral("--first"), QString::number(first), QStringLiteral("--per-file"),
                    QString::number(perFile), QStringLiteral("--dir"), dir.isEmpty() ? importDir.path() : dir});
        // A failed or timed-out drop is recorded as a test failure, but the call goes on and
        // returns whatever paths were printed, possibly none.
        if (!host.waitForFinished(60000) || host.exitCode() != 0)
            ADD_FAILURE() << "dms drop failed: " << host.readAllStandardError().toStdString();
        return QString::fromUtf8(host.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // A registration's column (clear text of encrypted ones), read from the table.
    std::string column(const QString& control, const char* name)
    {
        TCDVTable& r = regt();
        r.refresh();
        // The missing control is named in the result so a failed comparison says which record was
        // absent.
        if (!r.locate(QStringLiteral("Control"), {control}))
            return "<no record " + control.toStdString() + ">";
        return recordfields::display(r, QLatin1String(name)).toStdString();
    }
    // Counts every registration in the company schema, not only the imported ones.
    int registrations() { return TDatabase::instance().scalar(QStringLiteral("select count(*) from %1.\"Regt\"").arg(TDatabase::instance().schema(QStringLiteral("dbCompany")))).toInt(); }

    QTemporaryDir importDir;
    std::unique_ptr<TdmdImport> import;
};

} // namespace raz::test
