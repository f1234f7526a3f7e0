/*
 * Converts values to a field's declared type and back to text, and routes every read and write
 * through the owning dataset by column index. Writes go through coerce, which parses text, cuts
 * strings to size and turns empty text into Null, so setValue hands the dataset a value already of
 * the field's kind. Reads return whatever the dataset holds. The as* getters convert on the way
 * out, and the text methods hand off to the OnGetText and OnSetText handlers when they are set.
 */
#include "data/field.h"

#include "app/date_format.h"
#include "app/raz_error.h"
#include "data/dataset.h"

#include <cmath>

namespace raz {


TField::TField(TDataSet* dataSet, int index, TFieldDef def) : m_dataSet(dataSet), m_index(index), m_def(std::move(def)) {}

QVariant TField::value() const
{
    return m_dataSet->fieldValue(m_index);
}

void TField::setValue(const QVariant& value)
{
    m_dataSet->setFieldValue(m_index, coerce(value));
}

bool TField::isNull() const
{
    const QVariant v = value();
    // Empty text counts as Null as well, so a string column holding "" reads as Null just like a
    // missing value.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QVariant TField::coerce(const QVariant& value) const
{
    // Null stays Null for every type. For any type except String and Memo, empty text also becomes
    // Null here instead of failing to parse.
    if (value.isNull())
        return QVariant();
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = isText ? value.toString() : QString();
    if (isText && text.isEmpty() && m_def.type != TFieldType::Memo && m_def.type != TFieldType::String)
        return QVariant();
    // Only builds the error, quoting the original value; each case throws it when its conversion
    // fails.
    auto bad = [&](const char* kind) {
        return RazError(QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), QLatin1String(kind)));
    };
    switch (m_def.type) {
    case TFieldType::String: {
        QString s = value.toString();
        if (s.isEmpty())
            return QVariant();
        // With size 5, "ABCDEFG" is stored as "ABCDE". A size of 0 or less sets no limit.
        if (m_def.size > 0 && s.size() > m_def.size)
            s.truncate(m_def.size);
        return s;
    }
    case TFieldType::Memo: {
        const QString s = value.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word:
    case TFieldType::AutoInc: {
        bool ok = true;
        qint64 v = 0;
        // Text is trimmed before parsing. A bool becomes 1 or 0. A double is rounded half away
        // from zero, so 2.5 gives 3 and -2.5 gives -3.
        if (isText)
            v = text.trimmed().toLongLong(&ok);
        else if (value.typeId() == QMetaType::Bool)
            v = value.toBool() ? 1 : 0;
        else if (value.typeId() == QMetaType::Double)
            v = qint64(std::llround(value.toDouble()));
        else
            v = value.toLongLong(&ok);
        if (!ok)
            throw bad("integer");
        // The value is returned as int when it fits and as qint64 otherwise, so 3000000000 keeps
        // its 64-bit kind.
        return QVariant(qint64(v)).toInt() == v ? QVariant(int(v)) : QVariant(v);
    }
    case TFieldType::Boolean: {
        // The spellings are matched after trimming and upper-casing, so "yes" is true and " f " is
        // false. Any other text, such as "2", throws.
        if (isText) {
            const QString t = text.trimmed().toUpper();
            if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("1"))
                return true;
            if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N") || t == QLatin1String("NO") || t == QLatin1String("0"))
                return false;
            throw bad("boolean");
        }
        return value.toBool();
    }
    case TFieldType::Float:
    case TFieldType::Currency: {
        bool ok = true;
        // Text is trimmed first. Values that are not text go through QVariant's own double
        // conversion, which can also fail and throw.
        const double v = isText ? text.trimmed().toDouble(&ok) : value.toDouble(&ok);
        if (!ok)
            throw bad("floating point");
        return v;
    }
    case TFieldType::Date: {
        QDate d;
        // QDate and QDateTime values are used directly. Anything else is read as text through
        // parseDate.
        if (value.typeId() == QMetaType::QDate)
            d = value.toDate();
        else if (value.typeId() == QMetaType::QDateTime)
            d = value.toDateTime().date();
        else
            d = parseDate(value.toString());
        if (!d.isValid())
            throw bad("date");
        return d;
    }
    case TFieldType::Time: {
        // An ISO time with milliseconds is tried first. Only when that fails does parseTime get
        // the untrimmed text.
        QTime t = value.typeId() == QMetaType::QTime ? value.toTime()
            : value.typeId() == QMetaType::QDateTime ? value.toDateTime().time()
                                                      : QTime::fromString(value.toString().trimmed(), Qt::ISODateWithMs);
        if (!t.isValid())
            t = parseTime(value.toString());
        if (!t.isValid())
            throw bad("time");
        return t;
    }
    case TFieldType::DateTime: {
        // A bare QDate becomes that date at midnight.
        QDateTime dt = value.typeId() == QMetaType::QDateTime ? value.toDateTime()
            : value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                                   : parseDateTime(value.toString());
        if (!dt.isValid())
            throw bad("date and time");
        return dt;
    }
    case TFieldType::Blob:
        return value.toByteArray();
    case TFieldType::Unknown:
        break;
    }
    // An Unknown field type passes the value through unchanged.
    return value;
}

QString formatFieldValue(TFieldType type, const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (type) {
    case TFieldType::Date:
        return formatDate(v.toDate());
    case TFieldType::DateTime: {
        const QDateTime dt = v.toDateTime();
        // A value at exactly midnight is shown as a date alone, so a date stored in a DateTime
        // column shows no "00:00".
        return dt.time() == QTime(0, 0) ? formatDate(dt.date()) : formatDateTime(dt);
    }
    case TFieldType::Time:
        return formatTime(v.toTime());
    case TFieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Float:
    case TFieldType::Currency:
        // Uses up to 15 significant digits, so 0.1 shows as "0.1" and 1e20 as "1e+20".
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

QString TField::formatValue(const QVariant& v) const
{
    return formatFieldValue(m_def.type, v);
}

QString TField::asString() const
{
    return formatValue(value());
}

void TField::setAsString(const QString& text)
{
    setValue(text);
}

int TField::asInteger() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    bool ok = false;
    // A double is rounded; every other value goes through its trimmed text. A stored 3000000000
    // fails the int parse and throws, which asLargeInt avoids.
    const int i = v.typeId() == QMetaType::Double ? int(std::llround(v.toDouble())) : v.toString().trimmed().toInt(&ok);
    if (v.typeId() != QMetaType::Double && !ok)
        throw RazError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    return i;
}

qint64 TField::asLargeInt() const
{
    const QVariant v = value();
    // No check here: a value that cannot convert reads as 0.
    return v.isNull() ? 0 : v.toLongLong();
}

double TField::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        throw RazError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
    return d;
}

bool TField::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    // Text goes through coerce, so a stored "N" reads false. QVariant's own conversion would call
    // any non-empty text other than "0" or "false" true.
    if (v.typeId() == QMetaType::QString)
        return coerce(v).toBool();
    return v.toBool();
}

QDate TField::asDate() const
{
    return asDateTime().date();
}

QDateTime TField::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    const QString t = v.toString();
    // An ISO timestamp is tried before the looser parseDateTime.
    QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
    return dt.isValid() ? dt : parseDateTime(t);
}

QString TField::displayText() const
{
    if (m_onGetText) {
        QString text;
        // The handler takes a non-const field, hence the cast. true marks display text; text()
        // passes false for edit text.
        m_onGetText(const_cast<TField&>(*this), text, true);
        return text;
    }
    return asString();
}

QString TField::text() const
{
    if (m_onGetText) {
        QString text;
        m_onGetText(const_cast<TField&>(*this), text, false);
        return text;
    }
    return asString();
}

void TField::setText(const QString& text)
{
    // Without a handler, the text goes through setAsString and setValue, so coerce parses it.
    if (m_onSetText)
        m_onSetText(*this, text);
    else
        setAsString(text);
}

void TField::notifyChanged()
{
    // Called by TDataSet, which is a friend; does nothing when no handler is set.
    if (m_onChange)
        m_onChange(*this);
}

void TField::validate()
{
    // OnValidate may throw to stop the value from being stored.
    if (m_onValidate)
        m_onValidate(*this);
}

} // namespace raz
