#pragma once

#include "../../core/transactions/process_fixture.h"

#include "host/record_fields.h"
#include "next_dialog.h"

#include <QTest>

namespace raz::test {

// The transaction tables of a dealer company with a transaction module, for
// the transaction windows and dialogs.
class TransactionsGuiTest : public ProcessFixture {
protected:
    // Appends a registration with a status and owner; values as given.
    void addRegt(const QString& control, const QString& status, const QString& owner = QString(),
                 const QList<QPair<QString, QVariant>>& values = {})
    {
        TCDVTable& t = regt();
        t.append();
        recordfields::set(t, QStringLiteral("Id"), p().NextRegtId());
        recordfields::set(t, QStringLiteral("Control"), control);
        recordfields::set(t, QStringLiteral("TransactionStatus"), status);
        recordfields::set(t, QStringLiteral("Own1LastName"), owner);
        for (const auto& [field, value] : values)
            recordfields::set(t, field, value);
        t.post();
    }
    void addInquiry(const QString& reference, const QString& status, const QString& transferOption = QString())
    {
        TCDVTable& t = p().tblInquiry();
        t.append();
        recordfields::set(t, QStringLiteral("Id"), p().NextInqId());
        recordfields::set(t, QStringLiteral("Reference"), reference);
        recordfields::set(t, QStringLiteral("TransStat"), status);
        recordfields::set(t, QStringLiteral("TransferOption"), transferOption);
        t.post();
    }
    int count(const char* table)
    {
        auto& db = TDatabase::instance();
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1.\"%2\"").arg(db.schema(QStringLiteral("dbCompany")), QLatin1String(table)))
            .toInt();
    }
    void setCompanyValue(const char* column, const QVariant& value)
    {
        auto& db = TDatabase::instance();
        db.exec(QStringLiteral("UPDATE %1.\"Company\" SET \"%2\" = ? WHERE Id = ?").arg(db.schema(QStringLiteral("dbData")), QLatin1String(column)),
                {value, company().Id()});
        company().Load(company().Id());
    }
};

} // namespace raz::test
