#pragma once

#include <QString>

namespace raz {

// The record number of a new row of one maintenance table (owners, insurance
// companies, companies, defaults, lienholders, dealers): the table's highest
// Id plus one, read when the row is written. Called inside the post's write
// transaction (TDataSet::setOnInsertWrite), so two programs sharing the data
// folder cannot hand out the same number.
class TNextIdCounter {
public:
    // statement: "select max(id) from owner.db" and the like, run in databaseName.
    TNextIdCounter(QString databaseName, QString statement);

    // The highest Id plus one (1 for an empty table).
    int next() const;

private:
    QString m_databaseName;
    QString m_statement;
};

} // namespace raz
