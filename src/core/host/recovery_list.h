#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace raz {

// The company's recovery list: the control numbers of transactions the host
// holds but the client has not fetched back yet, each with its recovery
// status, kept in "Recover.txt" in the company folder (one control number a
// line). Loading gives every number the status "Unsent"; saving writes every
// number whose status is not "Successful!" and deletes the file when none is
// left. Adding and removing save at once.
//
// A sending run puts a control number here when the host may have completed
// the transaction but its answer never came back; such a number is never
// sent again as a new transaction, only recovered.
class TRecoveryList {
public:
    static inline const QString FileName = QStringLiteral("Recover.txt");
    static inline const QString Unsent = QStringLiteral("Unsent");
    static inline const QString Successful = QStringLiteral("Successful!");
    static inline const QString Skipped = QStringLiteral("Skip for duplicated record");
    static inline const QString Failed = QStringLiteral("Failed!");

    // The list of the company folder (with or without a trailing "/"), loaded.
    explicit TRecoveryList(const QString& companyPath);
    // The list of the active company.
    static TRecoveryList active();

    // Reads "Recover.txt" again; every number is "Unsent". Blank lines are skipped,
    // a number listed twice is kept once.
    void load();
    // Rewrites the file with every number not recovered, or deletes it when none is left.
    // Throws RazError when the file cannot be written.
    void save() const;

    // Adds the number as "Unsent" (or sets an entry back to "Unsent") and saves.
    void add(const QString& control);
    // Takes the number off the list and saves.
    void remove(const QString& control);
    // Sets an entry's status (no save); "Failed!" statuses carry the host's message
    // with ";;" turned into a blank (failedStatus).
    void setStatus(const QString& control, const QString& status);
    static QString failedStatus(const QString& hostMessage);

    bool contains(const QString& control) const;
    QString status(const QString& control) const;
    QStringList controls() const;
    const QList<QPair<QString, QString>>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.isEmpty(); }
    QString path() const { return m_path; }

private:
    int indexOf(const QString& control) const;

    QString m_path;
    QList<QPair<QString, QString>> m_entries; // control number, status
};

} // namespace raz
