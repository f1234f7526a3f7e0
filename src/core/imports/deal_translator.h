#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace raz {

// The text-to-XML translator of the XML road: a delimited deal file (already
// descrambled and cleaned of quotes) becomes a base XML document, one record
// element per deal line, by a mapping file of our own (".ltm", described in
// docs/imports.md):
//
//   [Translator]
//   Root=DEALS        root element
//   Record=DEAL       element of one deal
//   Delimiter=,       one character, or TAB
//   HeaderRow=1       1: the first line names the columns; 0: by position
//   SkipLines=0       lines to pass over first
//   [Fields]
//   Element=Source    Source: a header name, or #n for the n-th column (from 1)
//
// The style sheet then turns the base document into REGT elements.
class TDealTranslator {
public:
    // Throws RazError naming the file and line of what is wrong.
    static TDealTranslator load(const QString& ltmPath);
    static TDealTranslator parse(const QString& text, const QString& fileName);

    // The base XML document of the text (UTF-8).
    QByteArray translate(const QString& text) const;

private:
    struct Field {
        QString element;
        QString source; // upper-cased header name, or empty with a position
        int position = 0;
    };
    QString m_root = QStringLiteral("DEALS");
    QString m_record = QStringLiteral("DEAL");
    QChar m_delimiter = QLatin1Char(',');
    bool m_headerRow = true;
    int m_skipLines = 0;
    QList<Field> m_fields;
};

} // namespace raz
