#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

namespace raz {

class TDataSet;

// The values of one registration as the certificate reads them: its columns
// by name, without regard to case. Reading a column the record lacks fails
// (RazError), so a certificate query that lost a column is noticed.
class CertificateRecord {
public:
    CertificateRecord() = default;
    // The current row of a dataset.
    static CertificateRecord fromDataSet(const TDataSet& ds);

    void set(const QString& column, const QVariant& value) { m_values.insert(column.toLower(), value); }
    bool has(const QString& column) const { return m_values.contains(column.toLower()); }
    QVariant value(const QString& column) const;
    // Empty texts read as null, as they do in the tables.
    bool isNull(const QString& column) const;
    // The value's text as stored (a null reads as empty).
    QString text(const QString& column) const;
    QDate date(const QString& column) const;
    double number(const QString& column) const;

private:
    QHash<QString, QVariant> m_values;
};

// The registration certificate: which printer-language template a record
// prints on and the template filled with its values.
//
// Placeholder words are replaced in one pass over the template, so a value is
// never read again: a value holding a placeholder word prints as that word and
// a value cannot carry printer commands (their characters are removed). The
// outcome is that of replacing the words one after another in the fixed
// order: a "first" word fills its first occurrence and leaves the others as
// they are, an "all" word fills every one, and each qualifying savings
// message fills the next "varSAVINGSMESSAGE".
class CertificateFill {
public:
    // "INBMVOTCDPL-09N.zpp", "-08N", "-09C" or "-08P", by the year of
    // PlateExpDate ("09" or not) and whether TradeOdom is null.
    static QString templateName(const CertificateRecord& record);
    // The filled template; RazError when the record lacks a column it reads.
    static QString fill(const QString& templateText, const CertificateRecord& record);

    // Value formats.
    static QString money(double value);          // "%8.2f", "0.00" for zero
    static QString date(const QDate& date);      // "mm/dd/yy"; empty for no date
    static QString zip(const QString& zip);      // "12345-6789" from nine characters
    // The text a value prints as: the printer language's command prefixes
    // ('^', '~') and control characters are removed.
    static QString printable(const QString& value);
    // The bar-code string of a record (the owner's address, vehicle and insurance).
    static QString barCode(const CertificateRecord& record);
    // Every placeholder word a template may hold.
    static const QStringList& placeholders();
};

} // namespace raz
