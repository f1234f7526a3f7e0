#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

// One content line of the rule profile: in rule sections an action name, "="
// and the parameters as comma text; in hint and caption sections a control
// name, "=" and the text.
struct TCDVRuleLine {
    QString text;      // the trimmed line
    QString name;      // before the first "=", trimmed
    QString value;     // after the first "=", leading blanks dropped
    QStringList items; // value split as comma text
    int line = 0;      // line number in the file (1-based)

    static TCDVRuleLine parse(const QString& text, int line);
};
using TCDVRuleLines = QList<TCDVRuleLine>;

// The rule profile in memory: named sections of lines, and maps (sections
// named "Map=Key" that share the outer name Map). Names and keys are matched
// without regard to case.
//
// File format: lines are trimmed, empty lines skipped, lines starting with
// "*", "/" or "#" are comments. "[Name]" or "[Map=Key]" starts a section,
// "[END]" closes the current one; a section is kept only when the next header
// (or [END]) is read, so the file must end with [END]. The loader keeps what it
// can and records every problem with its line number (content before the
// first section, a last section left open, a header without "]", a section or
// map key given twice: the first one counts).
class TCDVProfile {
public:
    struct MapKey {
        QString key;
        TCDVRuleLines lines;
        int line = 0;
    };
    struct Section {
        QString name;
        int line = 0;        // header line of the first definition
        bool plain = false;  // has lines of its own ("[Name]")
        bool keyed = false;  // has map keys ("[Name=Key]")
        TCDVRuleLines lines;
        QList<MapKey> keys;
        QHash<QString, int> keyIndex; // lower-case key -> position in keys

        const MapKey* key(const QString& key) const;
    };
    struct Problem {
        int line = 0;
        QString text;
    };

    TCDVProfile() = default;

    // Reads a profile file; raises RazError when the file cannot be read.
    static TCDVProfile fromFile(const QString& path);
    // Reads the lines of a profile (fileName only names it in problems).
    void load(const QStringList& lines, const QString& fileName = QString());

    const QString& fileName() const { return m_fileName; }
    bool isEmpty() const { return m_sections.isEmpty(); }

    // Copies the lines of a plain section (or, for a map name, its keys) into
    // out; returns whether the name was found. A name not found leaves out empty.
    bool lines(const QString& name, QStringList& out) const;

    const Section* section(const QString& name) const;
    const QList<Section>& sections() const { return m_sections; }
    const QList<Problem>& problems() const { return m_problems; }

private:
    void store(const QString& header, int headerLine, TCDVRuleLines&& lines);

    QString m_fileName;
    QList<Section> m_sections;
    QHash<QString, int> m_index; // lower-case name -> position in m_sections
    QList<Problem> m_problems;
};

} // namespace raz
