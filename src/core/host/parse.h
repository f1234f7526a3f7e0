#pragma once

#include "host/message_layout.h"
#include "host/name_value_list.h"
#include "host/parse_record.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace raz {

// The host message codec: builds a request from a record or a name=value list
// by one of the message layouts, and parses a reply back into either. Sections
// are separated by "^", fields by "$", and "%" ends the message.
//
// It keeps no client state, so the client and the test host share it. Problems
// (a field the record lacks, a value that does not convert) are shown through
// Prompt and collected in errors(); building and parsing always go on.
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

    // The problems of the last build or parse, in the order they were shown.
    const QStringList& errors() const { return m_errors; }

    // Message text of list replies: "=" and two base-36 digits stand for the
    // character (first digit x 16 + second); "=00" stays as it is.
    static QString decodeMessageText(QStringView text);

private:
    struct Split {
        QString name;
        QString text;     // building: what is left to send; parsing: the parts so far
        QString original; // building: the value as the field held it
    };

    QString build(const ParseRecord& record, const MessageLayout& layout, bool list);
    void parse(ParseRecord& record, const QString& reply, const MessageLayout& layout, bool list);
    QString entryText(const ParseRecord& record, const LayoutEntry& entry, bool list);
    QString splitPiece(const ParseRecord& record, const LayoutEntry& entry, bool list);
    QString fieldText(const ParseRecord& record, int field, const QString& name, FieldKind kind);
    void apply(ParseRecord& record, const LayoutEntry& entry, QStringView raw, bool list);
    void applyValue(ParseRecord& record, const QString& name, FieldKind kind, const QString& text, bool list);
    void store(ParseRecord& record, int field, const QString& name, const QVariant& value, const QString& text);
    void storeDisplayText(ParseRecord& record, int field, const QString& name, const QString& displayText,
                          const QString& text);
    Split* findSplit(const QString& name);
    void conversionError(const QString& name, const QString& text, const QString& error);
    void report(const QString& text);
    void reset(const MessageLayout& layout);

    QChar m_separator = QLatin1Char('_');
    QList<Split> m_splits;
    QStringList m_errors;
    bool m_documentSubmission = false;
};

} // namespace raz
