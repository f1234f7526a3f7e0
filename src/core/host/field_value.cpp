#include "host/field_value.h"

#include <QLocale>
#include <cmath>

namespace raz {

namespace {

QString invalidInteger(const QString& text)
{
    return QStringLiteral("'%1' is not a valid integer value").arg(text);
}

QString invalidFloat(const QString& text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString invalidDate(const QString& text)
{
    return QStringLiteral("'%1' is not a valid date").arg(text);
}

QString invalidBoolean(const QString& text)
{
    return QStringLiteral("'%1' is not a valid boolean value").arg(text);
}

bool doubleToMoney(double d, qint64* out, const QString& text, QString* error)
{
    const double scaled = d * 10000.0;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= double(FieldValue::kMoneyLimit)) {
        *error = QStringLiteral("'%1' is out of range").arg(text);
        return false;
    }
    *out = std::llround(scaled);
    return true;
}

} // namespace

QString FieldValue::moneyText(qint64 v)
{
    const bool negative = v < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(v) : quint64(v);
    const quint64 cents = (magnitude + 50) / 100;
    QString s = QString::number(cents / 100) + QLatin1Char('.');
    const quint64 frac = cents % 100;
    if (frac < 10)
        s += QLatin1Char('0');
    s += QString::number(frac);
    return negative && cents != 0 ? QLatin1Char('-') + s : s;
}

QString FieldValue::text(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Y") : QStringLiteral("N");
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    }
    case QMetaType::QDateTime: {
        const QDate d = value.toDateTime().date();
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(value.toDouble(), 'f', 4);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    default:
        return value.toString();
    }
}

QDate FieldValue::parseDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return QDate();
}

bool FieldValue::fromText(const QString& text, ParseRecord::FieldType type, QVariant* out, QString* error)
{
    using T = ParseRecord::FieldType;
    if (type == T::Text) {
        *out = text;
        return true;
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = QVariant();
        return true;
    }
    switch (type) {
    case T::Boolean: {
        const QChar c = t[0].toUpper();
        if (c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('F') || c == QLatin1Char('N')) {
            *out = c == QLatin1Char('T') || c == QLatin1Char('Y');
            return true;
        }
        *error = invalidBoolean(t);
        return false;
    }
    case T::Integer: {
        bool ok = false;
        const qint64 n = t.toLongLong(&ok);
        if (!ok) {
            *error = invalidInteger(t);
            return false;
        }
        *out = n;
        return true;
    }
    case T::Float:
    case T::Currency: {
        bool ok = false;
        const double d = QLocale::c().toDouble(t, &ok);
        qint64 money = 0;
        if (!ok) {
            *error = invalidFloat(t);
            return false;
        }
        if (!doubleToMoney(d, &money, t, error))
            return false;
        *out = d;
        return true;
    }
    case T::Date: {
        const QDate d = parseDate(t);
        if (!d.isValid()) {
            *error = invalidDate(t);
            return false;
        }
        *out = d;
        return true;
    }
    case T::Text:
        break;
    }
    *out = text;
    return true;
}

bool FieldValue::toBoolean(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        if (s.isEmpty())
            return false;
        const QChar c = s[0].toUpper();
        return c == QLatin1Char('T') || c == QLatin1Char('Y');
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return false;
    default:
        return value.toDouble() != 0.0;
    }
}

bool FieldValue::toInteger(const QVariant& value, qint64* out, QString* error)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        *out = 0;
        return true;
    case QMetaType::Bool:
        *out = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        qint64 money = 0;
        if (!doubleToMoney(value.toDouble(), &money, text(value), error))
            return false;
        *out = (money >= 0 ? money + 5000 : money - 5000) / 10000;
        return true;
    }
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) {
            *out = 0;
            return true;
        }
        bool ok = false;
        *out = s.toLongLong(&ok);
        if (!ok)
            *error = invalidInteger(s);
        return ok;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        *error = invalidInteger(text(value));
        return false;
    default: {
        bool ok = false;
        *out = value.toLongLong(&ok);
        if (!ok)
            *error = invalidInteger(value.toString());
        return ok;
    }
    }
}

bool FieldValue::toMoney(const QVariant& value, qint64* out, QString* error)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        *out = 0;
        return true;
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        if (s.isEmpty()) {
            *out = 0;
            return true;
        }
        bool ok = false;
        const double d = QLocale::c().toDouble(s, &ok);
        if (!ok) {
            *error = invalidFloat(s);
            return false;
        }
        return doubleToMoney(d, out, s, error);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        *error = invalidFloat(text(value));
        return false;
    default: {
        bool ok = false;
        const double d = value.toDouble(&ok);
        if (!ok) {
            *error = invalidFloat(value.toString());
            return false;
        }
        return doubleToMoney(d, out, text(value), error);
    }
    }
}

bool FieldValue::toDate(const QVariant& value, QDate* out, QString* error)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        *out = QDate();
        return true;
    case QMetaType::QDate:
        *out = value.toDate();
        return true;
    case QMetaType::QDateTime:
        *out = value.toDateTime().date();
        return true;
    case QMetaType::QString: {
        const QString s = value.toString().trimmed();
        *out = s.isEmpty() ? QDate() : parseDate(s);
        if (!s.isEmpty() && !out->isValid()) {
            *error = invalidDate(s);
            return false;
        }
        return true;
    }
    default:
        *error = invalidDate(text(value));
        return false;
    }
}

} // namespace raz
