/*
 * Turns rows into the "@"- and "^"-separated exchange text and parses that text back into rows.
 */
#include "accounting/acct_exchange_file.h"

namespace raz::acct {

QString AcctExchangeFile::write(const QList<QStringList>& rows, bool numbered)
{
    QString out;
    int number = 0;
    for (const QStringList& row : rows) {
        ++number;
        out += row.join(QLatin1Char('@'));
        if (numbered)
            out += QLatin1Char('@') + QString::number(number);
        out += QLatin1Char('^');
    }
    return out;
}

QList<QStringList> AcctExchangeFile::read(const QString& text)
{
    // Only the first line is read, and a CR before its LF is dropped, so "a@b^\r\n" gives one row
    // {a, b}.
    QString line = text.section(QLatin1Char('\n'), 0, 0);
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    QList<QStringList> rows;
    for (const QString& record : line.split(QLatin1Char('^'))) {
        if (record.isEmpty())
            continue;
        rows.append(record.split(QLatin1Char('@')));
    }
    return rows;
}

} // namespace raz::acct
