/*
 * Turns an XML reply into prefixed name/value pairs in one streaming pass. It keeps a stack of
 * open elements, so that each element's text, and whether it had any child or text, are known when
 * its end tag arrives. The dialect decides which attributes and words are taken: R&R reads the
 * attributes of every start tag and the words of every element's text, while ADP limits both to
 * named elements or empty ones. A separate pass collects the ErrMsg texts.
 */
#include "accounting/acct_reply_reader.h"

#include <QList>
#include <QXmlStreamReader>

namespace raz::acct {

namespace {

// One entry of the open-element stack. Attributes are kept until the end tag because for ADP they
// are read there only if the element proves empty. hasContent is set by a child start tag or by
// non-whitespace text.
struct Open {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    bool hasContent = false;
};

// Splits on single spaces, so a quoted value with a space in it is cut apart. Words without "=",
// or starting with it (eq <= 0), are skipped. Example: `a="1" b=2` gives prefix+"a" = "1" and
// prefix+"b" = "2".
void readWords(const QString& text, const QString& prefix, NameValueList& values)
{
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype eq = word.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        QString value = word.mid(eq + 1);
        // Strips one pair of quotes, and only when the value both starts and ends with one.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        values.setValue(prefix + word.left(eq), value);
    }
}

void readAttributes(const QXmlStreamAttributes& attributes, const QString& prefix, NameValueList& values)
{
    for (const QXmlStreamAttribute& a : attributes)
        values.setValue(prefix + a.name().toString(), a.value().toString());
}

} // namespace

bool AcctReplyReader::read(const QByteArray& reply, const QString& prefix, Dialect dialect, NameValueList& values)
{
    // A whitespace-only reply adds no values and still counts as read.
    if (reply.trimmed().isEmpty())
        return true;
    const bool rr = dialect == Dialect::Rr;
    QXmlStreamReader xml(reply);
    QList<Open> open;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            // A child start tag marks its parent as having content, so the parent's attributes are
            // not later taken as those of an empty element.
            if (!open.isEmpty())
                open.last().hasContent = true;
            Open o;
            o.name = xml.name().toString();
            o.attributes = xml.attributes();
            if (rr || o.name == QLatin1String("StartWIP") || o.name == QLatin1String("PostWIP"))
                readAttributes(o.attributes, prefix, values);
            open.append(o);
            break;
        }
        case QXmlStreamReader::Characters:
            // Whitespace-only text nodes neither add text nor mark the element as having content.
            if (!open.isEmpty() && !xml.isWhitespace()) {
                open.last().text += xml.text();
                open.last().hasContent = true;
            }
            break;
        case QXmlStreamReader::EndElement: {
            if (open.isEmpty())
                break;
            const Open o = open.takeLast();
            const QString text = o.text.simplified();
            // ADP elements with no child and no text have their attributes read here. StartWIP and
            // PostWIP are excluded because they were already read at their start tag.
            if (!o.hasContent && !rr && o.name != QLatin1String("StartWIP") && o.name != QLatin1String("PostWIP"))
                readAttributes(o.attributes, prefix, values);
            if (rr || o.name == QLatin1String("Echo"))
                readWords(text, prefix, values);
            // An empty leaf adds no entry unless the name already exists, in which case the blank
            // replaces the earlier value. A parent with only children stores an empty string under
            // its name.
            if (!text.isEmpty() || o.hasContent || values.contains(prefix + o.name))
                values.setValue(prefix + o.name, text);
            break;
        }
        default:
            break;
        }
    }
    return !xml.hasError();
}

QStringList AcctReplyReader::errorMessages(const QByteArray& reply)
{
    QStringList out;
    QXmlStreamReader xml(reply);
    while (!xml.atEnd()) {
        // IncludeChildElements joins the text of nested elements; simplified() collapses the
        // whitespace.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("ErrMsg"))
            out << xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
    }
    return out;
}

} // namespace raz::acct
