#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace raz {

// How the value of one layout entry travels in a host message.
enum class FieldKind : quint8 {
    Text,  // the field's text
    YesNo, // "Y" / "N"
    Date,  // "yyyymmdd"
    Int,   // decimal, empty below 1
    Cents, // amount in cents, empty when not positive
    Whole, // amount rounded to a whole number, empty when not positive
    Disp,  // the field's display text (clear text of an encrypted field)
    Msg,   // host message text, "=XY" escapes in list replies
    Rest,  // the rest of the message, untrimmed
    Split, // one field spread over consecutive entries of fixed width
    Mdy,   // "mm/dd/yyyy" display text travelling as "yyyymmdd"
};

// The short kind names of the layout tables ("" for plain text, "yn", "date", ...).
QString fieldKindName(FieldKind kind);
// False when the name is no kind.
bool fieldKindFromName(const QString& name, FieldKind* kind);

struct LayoutEntry {
    int section = 1;  // 1 to 9
    int position = 1; // from 1 within the section
    int width = 0;    // 0 where the layout fixes none; used by split entries
    FieldKind kind = FieldKind::Text;
    QString name;      // as the layout writes it; may be a comma-separated list
    QStringList names; // the record fields the entry stands for
    int nameOffset = 0; // where names start in the layout's list of all entry names
    // "NA" and "NotUsed" entries hold a place and always travel empty.
    bool placeholder = false;
    // A plain text entry for one field (kind Text or Msg): the codec's fast path.
    bool plainText = false;
    // Split entries: the last of a run of consecutive entries of one field, and
    // the characters the whole run holds (0 = unbounded).
    bool splitEnd = false;
    int splitWidth = 0;
    // Split entries: the first of such a run.
    bool splitStart = false;
    // Split entries: which of the layout's split fields (by exact name) the
    // entry belongs to, 0 to splitFieldCount() - 1; -1 for other entries.
    int splitField = -1;
};

// One message layout: entries sorted by section and position.
class MessageLayout {
public:
    static constexpr int kStandardCount = 6;
    static constexpr int kMaxSection = 9;

    // The fixed layouts 0 to 5; throws RazError for any other number.
    static const MessageLayout& standard(int number);

    // Reads a layout from text, one entry a line: "section position width name [kind]",
    // blank lines and lines starting with "#" skipped, and an optional line
    // "separator C" giving the split separator. Throws RazError naming source and line.
    static MessageLayout fromText(const QString& text, const QString& source);

    // Sorts the entries; throws RazError on a section outside 1 to 9, a position
    // below 1 or two entries at one place.
    explicit MessageLayout(QList<LayoutEntry> entries, QChar splitSeparator = QLatin1Char('_'));

    const QList<LayoutEntry>& entries() const { return m_entries; }
    QChar splitSeparator() const { return m_splitSeparator; }
    // True when the section's first entry is the rest entry `Section9`: its text
    // runs to the end of the message.
    bool isFreeTextSection(int section) const
    {
        return section >= 1 && section <= kMaxSection && m_freeText[section];
    }
    // The record fields the layout names, each once, in layout order
    // (placeholders left out).
    QStringList fieldNames() const;
    // How many names the entries have together (see LayoutEntry::nameOffset).
    int nameCount() const { return m_nameCount; }
    // How many distinct fields the split entries spread (see LayoutEntry::splitField).
    int splitFieldCount() const { return m_splitFieldCount; }
    // The index of the entry at that place, -1 where there is none.
    int entryIndex(int section, int position) const
    {
        if (section < 1 || section > kMaxSection || position < 1)
            return -1;
        const int first = m_slotStart[size_t(section)];
        const int width = m_slotStart[size_t(section) + 1] - first;
        if (position <= width)
            return m_slots[first + position - 1];
        return m_slotsComplete ? -1 : findEntry(section, position);
    }
    // Identifies the layout's content: copies share it, no other layout has it.
    quint64 id() const { return m_id; }

private:
    int findEntry(int section, int position) const;

    QList<LayoutEntry> m_entries;
    // Entry indices by place: section s holds positions 1 to n from
    // m_slotStart[s] on. Places far out are searched for instead.
    QList<int> m_slots;
    std::array<int, kMaxSection + 2> m_slotStart{};
    bool m_slotsComplete = true;
    QChar m_splitSeparator;
    std::array<bool, kMaxSection + 1> m_freeText{};
    int m_nameCount = 0;
    int m_splitFieldCount = 0;
    quint64 m_id = 0;
};

} // namespace raz
