#pragma once

#include "validation/cdv_combo_item.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace raz {

class TCDVScheme;

// The named combo lists of the application, loaded from the combo-list file.
//
// File format, one list per line: a line starting with "*" is a comment;
// every other line is comma text with at least four items (fewer: ignored):
// list name, database name, combo type as a number (0 normal, 1 show code,
// 2 editable, 3 description and code), the select statement (quoted when it
// holds blanks), and an optional parameter value used when the statement has
// exactly one parameter. A name given twice keeps its first definition.
//
// A line whose type is no combo type, or whose statement fails, is recorded
// in problems() with its line number and written to the validation error
// log; the other lists still load (a list whose statement failed stays empty).
class TCDVComboItemList : public QObject {
    Q_OBJECT
public:
    struct Problem {
        int line = 0;
        QString text;
    };

    explicit TCDVComboItemList(QObject* parent = nullptr);
    ~TCDVComboItemList() override;

    TCDVScheme* CDVScheme() const { return m_scheme; }
    void setCDVScheme(TCDVScheme* scheme) { m_scheme = scheme; }

    const QString& QueryFileName() const { return m_queryFileName; }
    // A new non-empty name frees every list and loads the file (a shipped
    // file, or an absolute path); a missing file leaves no lists.
    void setQueryFileName(const QString& name);
    // Loads lists from lines of the file's format (fileName names them in problems).
    void loadLines(const QStringList& lines, const QString& fileName = QString());

    int count() const { return int(m_items.size()); }
    TCDVComboItem* at(int index) const { return m_items.at(size_t(index)).get(); }
    // By name, without regard to case; nullptr when there is none.
    TCDVComboItem* find(const QString& listName) const;
    // The description of a code; empty when there is no such list or code.
    QString description(const QString& listName, const QString& code) const;
    // The code of a description; empty when there is none.
    QString code(const QString& listName, const QString& description) const;

    const QList<Problem>& problems() const { return m_problems; }

private:
    void clear();

    QPointer<TCDVScheme> m_scheme;
    QString m_queryFileName;
    std::vector<std::unique_ptr<TCDVComboItem>> m_items;
    QHash<QString, TCDVComboItem*> m_byName; // lower-case name
    QList<Problem> m_problems;
};

} // namespace raz
