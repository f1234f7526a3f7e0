#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

// The mapping of one dealer system's delimited deal export ("IN_ADP.CSV",
// "IN_REY.CSV", "IN_GEN.CSV" in the program's import folder): a header line,
// then one line per value of the deal buffer:
//   imp key, type letter, length, source name
// The source name is a column of the export's header row (compared without
// regard to case), or a constant written ="TEXT". Type letters:
//   C  text: trimmed, upper-cased, cut to the length (0: no limit)
//   N  whole number (sign kept; anything else gives empty)
//   A  amount: a decimal number written with two decimals ("-125.50")
//   D  date: "MM/DD/YYYY" from MM/DD/YYYY, M/D/YYYY, YYYY-MM-DD or MMDDYYYY;
//      an unreadable date gives empty
// The converter plugin and the accounting interface read exports through it.
//
// Only QtCore: the converter plugin compiles this file too.
class DmsMapping {
public:
    struct Entry {
        QString key;
        QChar type;
        int length = 0;
        QString source;
    };

    // Throws RazError naming the file and line of a malformed line.
    static DmsMapping load(const QString& path);
    static DmsMapping parse(const QString& text, const QString& fileName);

    const QList<Entry>& entries() const { return m_entries; }

    // The "key=value" items of one deal. record: header name (upper-cased) -> value.
    QStringList map(const QHash<QString, QString>& record) const;

    // One value by its type letter.
    static QString convert(QChar type, int length, const QString& value);
    // "MM/DD/YYYY", or empty when the text is no date.
    static QString date(const QString& text);

private:
    QList<Entry> m_entries;
};

// A delimited export read whole: the header row's names (upper-cased) and the
// deal rows as name -> value; blank lines are skipped.
struct DelimitedDeals {
    QStringList header;
    QList<QHash<QString, QString>> rows;
    static DelimitedDeals parse(const QString& text);
};

} // namespace raz
