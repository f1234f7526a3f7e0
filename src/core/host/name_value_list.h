#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace raz {

// A list of "NAME=VALUE" lines, looked up by name without regard to case, the
// way list messages are assembled before they are sent and read back after.
// Setting an empty value removes the line; a new name is appended.
class NameValueList {
public:
    NameValueList() = default;
    explicit NameValueList(QStringList lines) : m_lines(std::move(lines)) {}

    const QStringList& lines() const { return m_lines; }
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    void clear();

    // Index of the first line with that name, -1 when there is none.
    int indexOfName(const QString& name) const;
    bool contains(const QString& name) const { return indexOfName(name) >= 0; }
    // The value of the first line with that name; empty when there is none.
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);

    // Name and value of line i (text before and after the first "=").
    QString nameAt(int i) const;
    QString valueAt(int i) const;
    QStringView valueView(int i) const;

private:
    void rebuildIndex() const;

    QStringList m_lines;
    mutable QHash<QString, int> m_index; // lower-case name -> first line
    mutable bool m_indexValid = false;
};

// The key under which a name is found without regard to case. Names are
// ASCII in practice, folded here without the cost of a full Unicode mapping.
QString nameKey(QStringView name);

} // namespace raz
