/*
 * Turns ADP XML replies into named text values for one deal. Values are keyed by a prefix plus the
 * element name. Dealer items are keyed by their two-character item id. read and readDealer merge
 * replies into one NameValueList. deriveNames then splits the buyer names and turns the age into a
 * date. convert formats a value by its mapping type letter when the deal file is written.
 */
#include "accounting/adp_reply_values.h"

#include <QList>
#include <QXmlStreamReader>

namespace raz::acct {

bool AdpReplyValues::read(const QByteArray& reply, const QString& prefix)
{
    QXmlStreamReader xml(reply);
    // A stack of text buffers, one per open element, so a parent's text holds only its own
    // characters and not its children's.
    QList<QString> texts;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            texts.append(QString());
            break;
        case QXmlStreamReader::Characters:
            if (!texts.isEmpty())
                texts.last() += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            if (texts.isEmpty())
                break;
            const QString text = texts.takeLast().simplified();
            const QString name = prefix + xml.name().toString();
            // Empty text is stored only over an existing name. An empty later element clears an
            // earlier value but never creates an empty entry.
            if (!text.isEmpty() || m_values.contains(name))
                m_values.setValue(name, text);
            break;
        }
        default:
            break;
        }
    }
    // Values read before a parse error are kept, even though the result is false.
    return !xml.hasError();
}

bool AdpReplyValues::readDealer(const QByteArray& reply)
{
    QXmlStreamReader xml(reply);
    QString item, contents;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("PRIVLIBFinanceInsurance")) {
                item.clear();
                contents.clear();
            } else if (xml.name() == QLatin1String("HostItemID")) {
                // readElementText consumes the element's end, so the EndElement test below sees
                // only the block's own end. Example: HostItemID "AB123" with Contents " x  y "
                // stores Dealer_HostItemID_AB_Contents = "x y".
                item = xml.readElementText().trimmed().left(2);
            } else if (xml.name() == QLatin1String("Contents")) {
                contents = xml.readElementText().simplified();
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("PRIVLIBFinanceInsurance")) {
            m_values.setValue(QStringLiteral("Dealer_HostItemID_") + item + QStringLiteral("_Contents"), contents);
        }
    }
    return !xml.hasError();
}

AdpReplyValues::Name AdpReplyValues::splitName(const QString& text)
{
    Name n;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Example: "SMITH JR, JOHN A" gives last SMITH, suffix JR, first JOHN, middle A. "ACME MOTORS"
    // has no comma, so the whole text is the last name.
    if (comma < 0) {
        n.last = text.trimmed();
        return n;
    }
    const QString before = text.left(comma).trimmed();
    const QString after = text.mid(comma + 1).trimmed();
    const qsizetype b1 = before.indexOf(QLatin1Char(' '));
    n.last = b1 < 0 ? before : before.left(b1);
    n.suffix = b1 < 0 ? QString() : before.mid(b1 + 1).trimmed();
    const qsizetype b2 = after.indexOf(QLatin1Char(' '));
    n.first = b2 < 0 ? after : after.left(b2);
    n.middle = b2 < 0 ? QString() : after.mid(b2 + 1).trimmed();
    return n;
}

void AdpReplyValues::deriveNames(const QDate& today, const QString& shortDateFormat)
{
    const struct {
        const char* source;
        const char* first;
        const char* middle;
        const char* type;
    } parties[] = {{"Deal_Name1", "Deal_FirstName", "Deal_MiddleName", "Deal_Name"},
                   {"Deal_CoName1", "Deal_CoFirstName", "Deal_CoMiddleName", "Deal_CoBuyer"}};
    for (const auto& p : parties) {
        const Name n = splitName(value(QLatin1String(p.source)));
        m_values.setValue(QLatin1String(p.first), n.first);
        // The name field is rewritten as last name plus suffix only. The type is "C" when no first
        // name was found and "I" otherwise.
        m_values.setValue(QLatin1String(p.source), (n.last + QLatin1Char(' ') + n.suffix).trimmed());
        m_values.setValue(QLatin1String(p.middle), n.middle);
        m_values.setValue(QLatin1String(p.type), n.type());
    }
    const QString age = value(QStringLiteral("Deal_Age"));
    bool digits = !age.isEmpty();
    for (QChar c : age)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // Only 1 to 6 digits count: "3" gives the date three days before today in the locale short
    // format. "12a" or seven digits give an empty value.
    m_values.setValue(QStringLiteral("Deal_Age"), digits && age.size() < 7 ? today.addDays(-age.toLongLong()).toString(shortDateFormat) : QString());
}

QString AdpReplyValues::convert(QChar type, const QString& value, bool* ok)
{
    *ok = true;
    // An empty value is returned with ok true for every type, so empty fields never fail a
    // conversion.
    if (value.isEmpty())
        return value;
    const char t = char(type.unicode());
    if (t == 'N') {
        QString digits = value;
        // Dots are dropped, not treated as decimals: "12.50" becomes 1250.
        digits.remove(QLatin1Char('.'));
        const qlonglong n = digits.trimmed().toLongLong(ok);
        return *ok ? QString::number(n) : QString();
    }
    if (t == 'A') {
        // Written as the import mapping reads amounts (dollars with two decimals).
        const double n = value.trimmed().toDouble(ok);
        return *ok ? QString::number(n, 'f', 2) : QString();
    }
    if (t == 'D' || t == 'd') {
        // Only text shaped like YYYY-MM-DD is converted: 'D' gives MM/DD/YYYY and 'd' gives
        // MM/DD/YY. Anything else is returned unchanged.
        if (value.size() >= 10 && value.at(4) == QLatin1Char('-') && value.at(7) == QLatin1Char('-')) {
            const QString year = t == 'D' ? value.left(4) : value.mid(2, 2);
            return value.mid(5, 2) + QLatin1Char('/') + value.mid(8, 2) + QLatin1Char('/') + year;
        }
        return value;
    }
    if (t == 'S') {
        static const QString punctuation = QStringLiteral("!@#$%^&*()[]{}'\";:<>,.?`~-_+=|/\\");
        QString out;
        for (QChar c : value)
            if (!punctuation.contains(c))
                out += c;
        return out;
    }
    return value;
}

} // namespace raz::acct
