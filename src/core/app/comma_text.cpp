#include "app/comma_text.h"

namespace raz {

namespace {

constexpr QChar kQuote = QLatin1Char('"');
constexpr QChar kComma = QLatin1Char(',');

// Every control character counts as a blank, NUL included: an unquoted item
// ends at any of them, so the separator step must be able to pass them.
bool isBlank(QChar c)
{
    return c.unicode() <= ' ';
}

// Reads a quoted item starting at text[pos] (the opening quote); leaves pos
// after the closing quote, or at the end when the quote is never closed.
QString readQuoted(const QString& text, int& pos)
{
    QString item;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == kQuote) {
            if (pos + 1 < text.size() && text[pos + 1] == kQuote) {
                item += kQuote;
                pos += 2;
                continue;
            }
            ++pos;
            return item;
        }
        item += c;
        ++pos;
    }
    return item;
}

QStringList parseBlanks(const QString& text)
{
    QStringList out;
    int pos = 0;
    const int n = text.size();
    while (pos < n && isBlank(text[pos]))
        ++pos;
    while (pos < n) {
        if (text[pos] == kQuote) {
            out << readQuoted(text, pos);
        } else {
            const int start = pos;
            while (pos < n && text[pos].unicode() > ' ' && text[pos] != kComma)
                ++pos;
            out << text.mid(start, pos - start);
        }
        while (pos < n && isBlank(text[pos]))
            ++pos;
        if (pos < n && text[pos] == kComma) {
            if (pos + 1 == n)
                out << QString();
            do
                ++pos;
            while (pos < n && isBlank(text[pos]));
        }
    }
    return out;
}

QStringList parsePlain(const QString& text)
{
    QStringList out;
    int pos = 0;
    const int n = text.size();
    while (pos <= n) {
        QString item;
        bool quoted = false;
        while (pos < n && text[pos] != kComma) {
            if (text[pos] == kQuote && item.trimmed().isEmpty() && !quoted) {
                item = readQuoted(text, pos);
                quoted = true;
                continue;
            }
            if (!quoted)
                item += text[pos];
            ++pos;
        }
        ++pos; // past the comma (or the end)
        if (!quoted)
            item = item.trimmed();
        if (!item.isEmpty())
            out << item;
    }
    return out;
}

bool needsQuotes(const QString& item)
{
    if (item.isEmpty())
        return true;
    for (const QChar c : item)
        if (c.unicode() <= ' ' || c == kQuote || c == kComma)
            return true;
    return false;
}

} // namespace

QStringList parseCommaText(const QString& text, CommaRule rule)
{
    return rule == CommaRule::Blanks ? parseBlanks(text) : parsePlain(text);
}

QString toCommaText(const QStringList& items)
{
    QString out;
    for (int i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += kComma;
        const QString& item = items[i];
        if (needsQuotes(item)) {
            out += kQuote;
            QString escaped = item;
            escaped.replace(kQuote, QStringLiteral("\"\""));
            out += escaped;
            out += kQuote;
        } else {
            out += item;
        }
    }
    return out;
}

} // namespace raz
