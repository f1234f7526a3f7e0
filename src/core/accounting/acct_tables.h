#pragma once

#include "accounting/acct_definitions.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace raz::acct {

// The accounting interface's settings and posting-template tables of the
// active company (database dbCompany): their new rows and defaults, versions,
// the rules run before a row is posted, and the rows as the exchange files
// carry them.
//
// The DMS passwords (LoginPassword, ProductServerPassword) are stored
// encrypted with the field encryption of the personal identifiers; setting()
// gives them in clear, and so do the exchange rows (see exchangeRows).
class TAcctTables {
public:
    TAcctTables(QString cmf, QString stateCode, Interface active);
    // The tables of the active company, with its accounting interface setting.
    static TAcctTables forActiveCompany();

    Interface activeInterface() const { return m_interface; }
    void setActiveInterface(Interface i) { m_interface = i; }
    const QString& cmf() const { return m_cmf; }

    // Creates what is missing: the settings rows with their defaults, the
    // version control entry and the seed definitions, and fills FileVersion
    // (with a new version) in every first row that has none.
    void OpenTables();

    bool exists(Table table) const;
    bool InterfaceEnabled() const;
    bool PostsOvernight() const;
    // A new version (and the CMF and FileVersion) in the table's first row.
    void BumpVersion(Table table);
    qint64 version(Table table) const;
    qint64 hostVersion(Table table) const;
    void setHostVersion(Table table, qint64 version);

    bool DefinitionInUse(int number) const;
    // The DisplayDescription of a definition; a "|" list gives the names joined by ", ".
    QString DefinitionName(const QString& numbers) const;
    // Blanks the header (Table::Hdr) or detail (Table::Dtl) slots the active
    // interface does not use; bumps the version when anything was blanked.
    void ClearUnusedSlots(Table table);
    void RefreshEnabled();
    // The detail lines' display columns (…Calc) recomputed.
    void RefreshDetailNames();

    // A value of the settings row of ADP or R&R (passwords in clear); setting
    // stores it (passwords encrypted) and bumps the table's version.
    QString setting(Table table, const QString& column) const;
    void setSetting(Table table, const QString& column, const QVariant& value);
    void setSettings(Table table, const QList<QPair<QString, QVariant>>& values);

    // Appends a definition, header or detail row (column -> value) after the
    // rules of a new row (CMF; SeqNo; M13Flag or Accrual default). Gives the
    // definition's SeqNo (0 for other tables).
    int appendRow(Table table, const QVariantMap& values);
    bool deleteDefinition(int seqNo, QString* refusal);
    // The template header's values (appended when there is none), version bumped.
    void setHeader(const QVariantMap& values);
    // Deletes the detail line at position index (0-based, table order), version bumped.
    void deleteDetail(int index);
    // Replaces the given columns of the detail line at position index (a
    // column missing from values is emptied), version bumped.
    void updateDetail(int index, const QStringList& columns, const QVariantMap& values);
    // Changes a definition's values (not SeqNo) and bumps the version; a
    // protected definition is refused (false).
    bool updateDefinition(int seqNo, const QVariantMap& values);
    // A definition's values by column, empty when there is none.
    QVariantMap definition(int seqNo) const;
    // SeqNo of every definition, sorted by element type and display description.
    QList<int> definitionsInOrder() const;
    // Whether a definition's values are complete: element type and display
    // description, and either a record field (source, field number, start and
    // end position 1 to 30) or an output value ("Amount": digits, "-", "." only).
    static bool definitionComplete(const QVariantMap& values);
    // A starter template over the shipped definitions when the header is
    // empty: the six fees credited to fees payable and debited to
    // receivables, dated and referenced by the business day. False when the
    // company has a template already or the definitions are not the shipped ones.
    bool addStarterTemplate();

    // Column names in table order.
    QStringList columns(Table table) const;
    // The rows as text in table order (passwords in clear).
    QList<QStringList> exchangeRows(Table table) const;
    // Replaces the table's rows from exchange rows (values in column order;
    // for the detail lines all columns but the last), in one transaction.
    void replaceRows(Table table, const QList<QStringList>& rows);

    // The slots an interface leaves blank.
    static QStringList unusedSlots(Table table, Interface i, const QString& transCode);
    static bool isPassword(const QString& column);

private:
    QString qualified(Table table) const;
    QVariant firstRowValue(Table table, const QString& column) const;
    qint64 firstRowId(Table table) const;
    void ensureSettingsRow(Table table);
    void seedDefinitions();
    QVariant store(const QString& column, const QVariant& value) const;
    QString load(const QString& column, const QVariant& stored) const;
    QString fileVersion() const { return m_stateCode + QStringLiteral("01"); }

    QString m_cmf;
    QString m_stateCode;
    Interface m_interface;
};

} // namespace raz::acct
