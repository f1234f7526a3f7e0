/*
 * Keeps one company folder's control numbers awaiting recovery, in file order, each paired with a
 * status string. Entries are stored trimmed and upper case, so lookups through indexOf ignore
 * case. load rebuilds the list with every entry Unsent; add, remove and dropProcessed save at
 * once, while setStatus changes memory only.
 */
#include "upkeep/recovery_list.h"

#include "app/raz_error.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace raz {

// A missing trailing slash is added, so "data/Co1" gives "data/Co1/Recover.txt".
RecoveryList::RecoveryList(const QString& companyFolder)
    : m_file(companyFolder + (companyFolder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + FileName)
{
}

int RecoveryList::indexOf(const QString& control) const
{
    const QString key = control.trimmed().toUpper();
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == key)
            return i;
    return -1;
}

void RecoveryList::load()
{
    m_entries.clear();
    QFile f(m_file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        // A line "  ab12 " is kept as "AB12", and the first copy of a repeated number wins.
        const QString control = in.readLine().trimmed().toUpper();
        // A control number is at most 8 characters; anything else in the file is not one.
        if (control.isEmpty() || control.size() > 8 || indexOf(control) >= 0)
            continue;
        m_entries.append({control, Unsent});
    }
}

void RecoveryList::save() const
{
    QStringList keep;
    for (const auto& [control, status] : m_entries)
        if (status != Successful)
            keep << control;
    if (keep.isEmpty()) {
        QFile::remove(m_file);
        return;
    }
    // QSaveFile replaces the file only on commit, so a failed write keeps the old list. Each
    // number ends with CRLF, encoded as Latin-1.
    QSaveFile f(m_file);
    if (!f.open(QIODevice::WriteOnly))
        throw RazError(QStringLiteral("%1: %2").arg(m_file, f.errorString()));
    f.write((keep.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    if (!f.commit())
        throw RazError(QStringLiteral("%1: %2").arg(m_file, f.errorString()));
}

void RecoveryList::add(const QString& control)
{
    const QString key = control.trimmed().toUpper();
    if (key.isEmpty())
        return;
    const int i = indexOf(key);
    // Re-adding a known number resets it to Unsent in its old place.
    if (i >= 0)
        m_entries[i].second = Unsent;
    else
        m_entries.append({key, Unsent});
    save();
}

void RecoveryList::remove(const QString& control)
{
    const int i = indexOf(control);
    if (i >= 0)
        m_entries.removeAt(i);
    save();
}

void RecoveryList::dropProcessed()
{
    // Walking backwards keeps removeAt from shifting entries not yet visited.
    for (int i = int(m_entries.size()) - 1; i >= 0; --i)
        if (m_entries[i].second != Unsent)
            m_entries.removeAt(i);
    save();
}

QStringList RecoveryList::controls() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out << e.first;
    return out;
}

QString RecoveryList::status(const QString& control) const
{
    const int i = indexOf(control);
    return i >= 0 ? m_entries[i].second : QString();
}

void RecoveryList::setStatus(const QString& control, const QString& status)
{
    const int i = indexOf(control);
    // Unknown numbers are ignored and nothing is saved.
    if (i >= 0)
        m_entries[i].second = status;
}

QString RecoveryList::failedStatus(const QString& message)
{
    QString m = message;
    // "HOST;;DOWN" becomes "Failed! HOST DOWN", and an empty message gives plain "Failed!".
    m.replace(QStringLiteral(";;"), QStringLiteral(" "));
    return m.isEmpty() ? Failed : Failed + QLatin1Char(' ') + m;
}

} // namespace raz
