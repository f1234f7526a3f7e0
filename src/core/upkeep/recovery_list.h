#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace raz {

// The control numbers still to be fetched back from the host, kept in the
// company folder's "Recover.txt" (one a line) across sessions, each with its
// recovery status while a run goes on: "Unsent", "Successful!", "Skip for
// duplicated record" or "Failed!" with the host's message.
class RecoveryList {
public:
    static inline const QString FileName = QStringLiteral("Recover.txt");
    static inline const QString Unsent = QStringLiteral("Unsent");
    static inline const QString Successful = QStringLiteral("Successful!");
    static inline const QString Skipped = QStringLiteral("Skip for duplicated record");
    static inline const QString Failed = QStringLiteral("Failed!");

    // The list of a company folder.
    explicit RecoveryList(const QString& companyFolder);

    // Reads the file: every number "Unsent" (blank lines and repeats dropped).
    void load();
    // Rewrites the file with every number whose status is not "Successful!";
    // deletes it when none is left.
    void save() const;
    // Adds a number (trimmed, upper case; empty ignored) as "Unsent" and saves.
    void add(const QString& control);
    // Removes a number and saves.
    void remove(const QString& control);
    // Drops every number no longer "Unsent" (a window closing after a run) and saves.
    void dropProcessed();

    QStringList controls() const;
    QString status(const QString& control) const;
    void setStatus(const QString& control, const QString& status);
    int count() const { return int(m_entries.size()); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const QString& filePath() const { return m_file; }

    // "Failed!" followed by the host's message, ";;" read as a blank.
    static QString failedStatus(const QString& message);

private:
    int indexOf(const QString& control) const;
    QString m_file;
    QList<QPair<QString, QString>> m_entries;
};

} // namespace raz
