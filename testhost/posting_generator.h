#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz::testhost {

class HostLedger;

// Builds a day's journal entry from a company's posting templates and its
// transactions accepted that day, and writes it as the request files the
// client hands to the dealer's DMS.
//
// A definition names a value of a transaction (record source 1) by field
// number: 1 control number, 2 plate kind, 3 to 8 the fees Fee1..Fee6,
// 9 processing date, 10 plate, 11 transaction type; or gives a constant
// (ConstantText). A detail line's amount is the sum, over the day's
// transactions that meet its qualifiers, of its amount definitions, with the
// sign definition's "-" for a credit.
class PostingGenerator {
public:
    // tables: code -> stored exchange text.
    PostingGenerator(QHash<QString, QString> tables, const HostLedger& ledger);

    // File name -> content. interfaceCode "ADP" or "RR". Throws RazError when
    // the templates are missing.
    QHash<QString, QString> generate(const QString& cmf, const QDate& day, const QString& interfaceCode) const;

private:
    struct Line {
        QString company, account, control, description;
        double amount = 0;
    };
    QList<QStringList> rows(const QString& code) const;
    QString definitionValue(int seq, const QStringList& record) const;
    QList<Line> lines(const QString& cmf, const QDate& day, QStringList* header) const;

    QHash<QString, QString> m_tables;
    QHash<int, QStringList> m_definitions;
    const HostLedger& m_ledger;
};

} // namespace raz::testhost
