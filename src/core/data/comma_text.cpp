/*
 * Reads and writes item lists in comma text, where items may be quoted with double quotes, and
 * also splits plain lists on commas only. parseCommaText reads the text in a single left-to-right
 * scan. toCommaText quotes only the items that need quoting.
 */
#include "data/comma_text.h"

namespace raz {

namespace {
bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}
} // namespace

QStringList parseCommaText(const QString& text)
{
    QStringList items;
    const int n = int(text.size());
    int i = 0;
    while (i < n && isBlank(text[i]))
        ++i;
    while (i < n) {
        QString item;
        // Inside quotes, a doubled quote stands for one quote and the first single quote ends the
        // item. An item with no closing quote runs to the end of the text.
        if (text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        item += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            const int start = i;
            // An unquoted item runs up to the next blank or comma.
            while (i < n && text[i].unicode() > 32 && text[i] != QLatin1Char(','))
                ++i;
            item = text.mid(start, i - start);
        }
        items << item;
        while (i < n && isBlank(text[i]))
            ++i;
        // For example, a, "b c",,d gives the items a, b c, an empty item and d. The second comma
        // has no item before it, so the next pass reads an empty unquoted item. A comma as the
        // last character adds its empty item here, because the loop ends without another pass.
        if (i < n && text[i] == QLatin1Char(',')) {
            if (i + 1 == n)
                items << QString();
            do
                ++i;
            while (i < n && isBlank(text[i]));
        }
    }
    return items;
}

QString toCommaText(const QStringList& items)
{
    // Without this case a single empty item would be written as an empty text, which parses back
    // to no items.
    if (items.size() == 1 && items.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList out;
    out.reserve(items.size());
    for (const QString& item : items) {
        bool quote = false;
        for (const QChar c : item)
            quote = quote || c.unicode() <= 32 || c == QLatin1Char(',') || c == QLatin1Char('"');
        if (quote) {
            QString q = item;
            q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << item;
        }
    }
    return out.join(QLatin1Char(','));
}

QStringList splitCommaList(const QString& text)
{
    // split would return one empty entry for an empty text, so that case is answered with no
    // entries.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char(','));
}

} // namespace raz
