#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace raz {

// The text of one INI file, kept line by line so that rewriting it keeps every
// comment, blank line, unknown line and the spelling and order of keys. Section
// and key names compare without regard to case, as Windows INI files do.
// A line that is neither a section, a key=value pair, a comment nor blank is kept
// as it stands and listed in problems(); it is never lost on rewrite.
class IniDocument {
public:
    IniDocument() = default;

    // Replaces the content with the given text; fileName only names the lines in problems().
    void parse(const QString& text, const QString& fileName = QString());
    QString toText() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key; a new key goes after the last key of its section, a new
    // section at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    bool hasSection(const QString& section) const;
    QStringList sections() const;
    // "name=value" lines of a section, in file order.
    QStringList sectionLines(const QString& section) const;
    QStringList keys(const QString& section) const;

    // "file, line N: text" for every line that was not understood.
    const QStringList& problems() const { return m_problems; }

private:
    enum class Kind { Other, Section, Key, Bad };
    struct Line {
        Kind kind = Kind::Other;
        QString raw;     // the line as read (kept verbatim unless its value changes)
        QString section; // section header name, or the section a key belongs to
        QString key;
        QString value;
    };

    int findKey(const QString& section, const QString& key) const;
    int findSection(const QString& section) const;

    QList<Line> m_lines;
    QStringList m_problems;
    QString m_eol = QStringLiteral("\n");
};

} // namespace raz
