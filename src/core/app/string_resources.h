#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace raz {

// The state's string table: a shipped text file of numbered strings, one
// "number=text" per line; blank lines and lines starting with "#" are ignored.
// A line that is not of that form is skipped and listed in problems().
class StringResources {
public:
    // Loads the file; false when it cannot be read (the table stays unloaded).
    bool load(const QString& path);
    bool isLoaded() const { return m_loaded; }
    bool contains(int number) const { return m_strings.contains(number); }
    QString value(int number) const { return m_strings.value(number); }
    const QStringList& problems() const { return m_problems; }

private:
    bool m_loaded = false;
    QHash<int, QString> m_strings;
    QStringList m_problems;
};

} // namespace raz
