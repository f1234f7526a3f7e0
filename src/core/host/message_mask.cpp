/*
 * Masks sensitive field values in host messages so they can be logged. transTypeOf reads the
 * transaction code from the first section, and layoutOf turns that code into a standard layout
 * number. mask then walks the message one character at a time, keeping track of section and
 * position. For each field it looks up the layout entry at that place and writes "****" in place
 * of any non-blank value whose entry name is sensitive. Separators are copied through unchanged.
 */
#include "host/message_mask.h"

#include "data/encrypted_columns.h"
#include "host/message_layout.h"

#include <QStringList>

namespace raz::messagemask {

namespace {

const QString kMasked = QStringLiteral("****");

// Name searches carry a customer's identification under names of their own.
bool sensitive(int layout, const QString& name)
{
    if (encryptedcolumns::isEncrypted(name))
        return true;
    // Only layout 3 carries these extra identifier names, and they are matched without regard to
    // case.
    if (layout != 3)
        return false;
    return name.compare(QLatin1String("DealerReq"), Qt::CaseInsensitive) == 0
        || name.startsWith(QLatin1String("CustID"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("CustNumber"), Qt::CaseInsensitive);
}

} // namespace

QString transTypeOf(const QString& message)
{
    // A trailing '%' is dropped so that it does not stick to a final field. For example,
    // "a$b$c$d$e$REGT%" gives "REGT".
    const QStringView body = message.endsWith(QLatin1Char('%')) ? QStringView(message).chopped(1) : QStringView(message);
    // Only the text before the first '^' is split, so fields from later sections can never be
    // taken for the code.
    const QStringView header = body.left(body.indexOf(QLatin1Char('^')) < 0 ? body.size() : body.indexOf(QLatin1Char('^')));
    const QList<QStringView> fields = header.split(QLatin1Char('$'));
    // With fewer than six fields the result is empty, and layoutOf maps an empty code to -1.
    return fields.size() > 5 ? fields.at(5).trimmed().toString().toUpper() : QString();
}

int layoutOf(const QString& transType)
{
    static const QStringList record = {
        QStringLiteral("REGT"), QStringLiteral("PRLM"), QStringLiteral("MAIN"), QStringLiteral("RENC"),
        QStringLiteral("BACR"), QStringLiteral("BACK"), QStringLiteral("PNDR"), QStringLiteral("DOCU"),
        QStringLiteral("FINQ"), QStringLiteral("RCVR")};
    if (record.contains(transType))
        return 0;
    if (transType == QLatin1String("TINQ"))
        return 2;
    if (transType == QLatin1String("NINQ") || transType == QLatin1String("EINQ"))
        return 3;
    if (transType == QLatin1String("RLST"))
        return 4;
    if (transType == QLatin1String("INVA"))
        return 5;
    return -1;
}

QString mask(const QString& message)
{
    const int number = layoutOf(transTypeOf(message));
    if (number < 0) {
        if (!message.contains(QLatin1Char('$')) && !message.contains(QLatin1Char('^')))
            return message;
        return QStringLiteral("<%1 characters>").arg(message.size());
    }
    const MessageLayout& layout = MessageLayout::standard(number);
    QString out;
    out.reserve(message.size());
    int section = 1;
    int position = 1;
    qsizetype start = 0;
    // The loop runs one step past the end so that the last field, which has no separator after it,
    // is still written out when i equals the size.
    for (qsizetype i = 0; i <= message.size(); ++i) {
        // Once a free-text section is reached, everything from the current field's start onward is
        // copied unmasked and the walk stops.
        if (layout.isFreeTextSection(section)) {
            out += QStringView(message).mid(start);
            break;
        }
        const QChar c = i < message.size() ? message.at(i) : QChar();
        // A '%' ends a field but does not move the section or the position.
        if (i < message.size() && c != QLatin1Char('$') && c != QLatin1Char('^') && c != QLatin1Char('%'))
            continue;
        const QStringView value = QStringView(message).mid(start, i - start);
        const int entry = layout.entryIndex(section, position);
        // Blank values and places with no layout entry pass through as they are, so an empty field
        // never turns into "****".
        if (entry >= 0 && !value.trimmed().isEmpty() && sensitive(number, layout.entries().at(entry).name))
            out += kMasked;
        else
            out += value;
        if (i == message.size())
            break;
        out += c;
        start = i + 1;
        // For example, in "A$B^C", A is section 1 position 1, B is section 1 position 2, and C is
        // section 2 position 1.
        if (c == QLatin1Char('$')) {
            ++position;
        } else if (c == QLatin1Char('^')) {
            ++section;
            position = 1;
        }
    }
    return out;
}

} // namespace raz::messagemask
