#pragma once

#include "host/message_layout.h"
#include "host/name_value_list.h"
#include "host/parse_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace raz {

// The host message codec: builds a request from a record or a name=value list
// by one of the message layouts, and parses a reply back into either. Sections
// are separated by "^", fields by "$", and "%" ends the message.
//
// It keeps no client state, so the client and the test host share it. Problems
// (a field the record lacks, a value that does not convert) are shown through
// Prompt and collected in errors(); building and parsing always go on. The
// value of an encrypted column never appears in a problem's text.
class TParse {
public:
    // The host link's buffer holds this many characters.
    static constexpr int kMaxMessageLength = 4096;

    QString buildFromRecord(const ParseRecord& record, int layout);
    QString buildFromList(const NameValueList& list, int layout);
    void parseIntoRecord(ParseRecord& record, const QString& reply, int layout);
    void parseIntoList(NameValueList& list, const QString& reply, int layout);

    QString buildFromRecord(const ParseRecord& record, const MessageLayout& layout);
    QString buildFromList(const NameValueList& list, const MessageLayout& layout);
    void parseIntoRecord(ParseRecord& record, const QString& reply, const MessageLayout& layout);
    void parseIntoList(NameValueList& list, const QString& reply, const MessageLayout& layout);

    // On while a document-submission exchange is built and parsed: flags travel
    // empty and `LeaseNames` travels as a letter.
    void setDocumentSubmission(bool on) { m_documentSubmission = on; }
    bool documentSubmission() const { return m_documentSubmission; }

    // The problems of the last build or parse, in the order they came.
    const QStringList& errors() const { return m_errors; }
    // Off: problems are only collected in errors(), for a caller that reports
    // them itself (a send that stops when its message cannot be built).
    void setShowProblems(bool on) { m_showProblems = on; }

    // Message text of list replies: "=" and two base-36 digits stand for the
    // character (first digit x 16 + second); "=00" stays as it is.
    static QString decodeMessageText(QStringView text);

    // Room for the digits of a number or a date written while building.
    static constexpr int kDigitBuffer = 24;

private:
    struct Split {
        const QString* name = nullptr; // the run's entry name; the layout outlives the message
        int field = -1;
        QString text;       // parsing: the parts so far; building: the value when the record gave no view
        QStringView source; // building: the trimmed value, blanks not yet replaced
        qsizetype used = 0; // building: how much of source went out already
    };
    // The record's field index and type for every entry name of a layout.
    struct Resolution {
        quint64 layoutId = 0;
        quint64 fieldSetId = 0;
        QList<int> fields;
        QList<ParseRecord::FieldType> types;
    };

    const Resolution& resolve(const ParseRecord& record, const MessageLayout& layout);
    QString build(const ParseRecord& record, const MessageLayout& layout, bool list);
    void parse(ParseRecord& record, const QString& reply, const MessageLayout& layout, bool list);
    QStringView entryValue(const ParseRecord& record, const LayoutEntry& entry, const QList<int>& fields, bool list,
                           QVariant& holder, QString& scratch);
    QStringView fieldValue(const ParseRecord& record, int field, const QString& name, FieldKind kind, bool list,
                           QVariant& holder, QString& scratch);
    // The field's value, without a copy where the record allows it.
    static const QVariant& valueOf(const ParseRecord& record, int field, QVariant& holder);
    QStringView splitPiece(const ParseRecord& record, const LayoutEntry& entry, int field);
    void apply(ParseRecord& record, const LayoutEntry& entry, const Resolution& resolution, QStringView raw,
               bool list);
    void applyValue(ParseRecord& record, int field, ParseRecord::FieldType type, const QString& name,
                    FieldKind kind, QStringView text, bool list);
    void storeText(ParseRecord& record, int field, ParseRecord::FieldType type, const QString& name,
                   QStringView text);
    void store(ParseRecord& record, int field, const QString& name, const QVariant& value, QStringView text);
    void storeDisplayText(ParseRecord& record, int field, const QString& name, QStringView displayText,
                          QStringView text);
    // The split of a run's entry: the one in progress within a run, found by
    // name or started at a run's first entry.
    Split& splitFor(const LayoutEntry& entry, int field);
    void conversionError(const QString& name, QStringView text, const QString& error);
    void report(const QString& text);
    void reset(const MessageLayout& layout);

    QChar m_separator = QLatin1Char('_');
    // Splits of the message in hand are the first m_splitCount; the rest keep
    // their buffers for the next message.
    QList<Split> m_splits;
    qsizetype m_splitCount = 0;
    // The split of each split field of the layout in hand, -1 before its first entry.
    std::vector<int> m_splitSlots;
    QStringList m_errors;
    QList<Resolution> m_resolutions;
    Resolution m_unresolved;
    bool m_documentSubmission = false;
    bool m_showProblems = true;
    char16_t m_digits[kDigitBuffer] = {};
};

} // namespace raz
