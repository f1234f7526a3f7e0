/*
 * Keeps the recovery list as an in-memory list of (control number, status) pairs mirrored to a
 * text file in the company folder. Every lookup goes through indexOf, which trims and compares
 * case-insensitively, so "ab1 " and "AB1" are one entry. add and remove write the file at once.
 * setStatus changes memory only, and save leaves every Successful entry out of the file while
 * keeping it in memory.
 */
#include "host/recovery_list.h"

#include "app/company.h"
#include "app/raz_error.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace raz {

TRecoveryList::TRecoveryList(const QString& companyPath)
    : m_path(QDir(companyPath).filePath(FileName))
{
    load();
}

TRecoveryList TRecoveryList::active()
{
    // An empty company path is refused with RazError before any list is built.
    if (company().CompanyPath().isEmpty())
        throw RazError(QStringLiteral("No company is active."));
    return TRecoveryList(company().CompanyPath());
}

void TRecoveryList::load()
{
    m_entries.clear();
    QFile f(m_path);
    // A missing or unreadable file leaves the list empty and raises no error.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString control = in.readLine().trimmed();
        // The indexOf check keeps only the first of duplicate lines.
        if (!control.isEmpty() && indexOf(control) < 0)
            m_entries.append({control, Unsent});
    }
}

void TRecoveryList::save() const
{
    QStringList lines;
    for (const auto& [control, status] : m_entries)
        if (status != Successful)
            lines << control;
    // With nothing left to keep, the file is deleted instead of being written empty; a file that
    // is already gone is not an error.
    if (lines.isEmpty()) {
        if (QFile::exists(m_path) && !QFile::remove(m_path))
            throw RazError(QStringLiteral("The recovery list %1 cannot be deleted.").arg(m_path));
        return;
    }
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed write
    // leaves the old file whole.
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw RazError(QStringLiteral("The recovery list %1 cannot be written: %2").arg(m_path, f.errorString()));
    f.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!f.commit())
        throw RazError(QStringLiteral("The recovery list %1 cannot be written: %2").arg(m_path, f.errorString()));
}

void TRecoveryList::add(const QString& control)
{
    const QString c = control.trimmed();
    if (c.isEmpty())
        return;
    // An existing entry, whatever its status, is reset to Unsent instead of being added twice.
    if (const int i = indexOf(c); i >= 0)
        m_entries[i].second = Unsent;
    else
        m_entries.append({c, Unsent});
    save();
}

void TRecoveryList::remove(const QString& control)
{
    if (const int i = indexOf(control); i >= 0) {
        m_entries.removeAt(i);
        save();
    }
}

void TRecoveryList::setStatus(const QString& control, const QString& status)
{
    // An unknown number is ignored. Nothing is saved here, so the status reaches the file only
    // through a later save, and only as whether the line is kept.
    if (const int i = indexOf(control); i >= 0)
        m_entries[i].second = status;
}

QString TRecoveryList::failedStatus(const QString& hostMessage)
{
    QString message = hostMessage;
    message.replace(QLatin1String(";;"), QLatin1String(" "));
    // For example, "Bad;;plate" gives "Failed! Bad plate", and an empty message gives "Failed!"
    // alone.
    return message.isEmpty() ? Failed : Failed + QLatin1Char(' ') + message;
}

bool TRecoveryList::contains(const QString& control) const
{
    return indexOf(control) >= 0;
}

QString TRecoveryList::status(const QString& control) const
{
    const int i = indexOf(control);
    return i >= 0 ? m_entries.at(i).second : QString();
}

QStringList TRecoveryList::controls() const
{
    QStringList out;
    for (const auto& e : m_entries)
        out << e.first;
    return out;
}

int TRecoveryList::indexOf(const QString& control) const
{
    const QString c = control.trimmed();
    for (int i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).first.compare(c, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace raz
