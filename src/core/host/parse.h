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
        int field = -1;
        QString text;      // building: the value with its blanks replaced; parsing: the parts so far
        qsizetype used = 0; // building: how much of text went out already
        QString original;  // building: the value as the field held it
    };
    // The record's field index for every entry name of a layout.
    struct Resolution {
        quint64 layoutId = 0;
        quint64 fieldSetId = 0;
        QList<int> fields;
    };

    const QList<int>& resolve(const ParseRecord& record, const MessageLayout& layout);
    QString build(const ParseRecord& record, const MessageLayout& layout, bool list);
    void parse(ParseRecord& record, const QString& reply, const MessageLayout& layout, bool list);
    QStringView entryValue(const ParseRecord& record, const LayoutEntry& entry, const QList<int>& fields, bool list,
                           QVariant& holder, QString& scratch);
    QStringView fieldValue(const ParseRecord& record, int field, const QString& name, FieldKind kind, bool list,
                           QVariant& holder, QString& scratch);
    QStringView splitPiece(const ParseRecord& record, const LayoutEntry& entry, int field);
    void apply(ParseRecord& record, const LayoutEntry& entry, const QList<int>& fields, QStringView raw, bool list);
    void applyValue(ParseRecord& record, int field, const QString& name, FieldKind kind, QStringView text, bool list);
    void storeText(ParseRecord& record, int field, const QString& name, QStringView text);
    void store(ParseRecord& record, int field, const QString& name, const QVariant& value, QStringView text);
    void storeDisplayText(ParseRecord& record, int field, const QString& name, const QString& displayText,
                          const QString& text);
    Split* findSplit(const QString& name);
    void conversionError(const QString& name, QStringView text, const QString& error);
    void report(const QString& text);
    void reset(const MessageLayout& layout);

    QChar m_separator = QLatin1Char('_');
    QList<Split> m_splits;
    QStringList m_errors;
    QList<Resolution> m_resolutions;
    QList<int> m_unresolved;
    bool m_documentSubmission = false;
};

} // namespace raz
