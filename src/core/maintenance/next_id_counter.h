#pragma once

#include <QString>

namespace raz {

// The record number counter of one maintenance table (owners, insurance
// companies, companies, defaults, lienholders, dealers). It is loaded on first
// use with the table's highest Id (0 when the table is empty) and counts up
// from there, so the numbers are unique within one running program.
class TNextIdCounter {
public:
    // statement: "select max(id) from owner.db" and the like, run in databaseName.
    TNextIdCounter(QString databaseName, QString statement);

    // The next number; the first call reads the table.
    int next();
    // -1 until first used.
    int value() const { return m_value; }
    // Forgets the loaded value (another company's tables are now bound).
    void reset() { m_value = -1; }

private:
    QString m_databaseName;
    QString m_statement;
    int m_value = -1;
};

} // namespace raz
