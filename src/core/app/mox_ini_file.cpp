/*
 * Reads and writes typed settings in one INI file through an IniDocument held in memory. Each
 * access first calls refresh, which reparses the file only when its modification time or size has
 * changed, and warns once about each parse problem. Values are stored as text: toText and fromText
 * convert per ValueType, and read falls back to the caller's default when a value is missing,
 * empty or does not parse. Each change validates the name, applies it to the fresh document and
 * saves the whole file at once, throwing RazError when it cannot.
 */
#include "app/mox_ini_file.h"

#include "app/date_format.h"
#include "app/prompt.h"
#include "app/raz_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>

namespace raz {

namespace {

// Why a setting cannot be written so that it reads back as the same setting;
// empty when it can. Names are written trimmed; a value with blanks around it
// or in quotes is written quoted by IniDocument and reads back.
QString unwritable(const QString& section, const QString& key, const QString& value)
{
    // Every check runs on names already trimmed by write, so a key of " =x" is judged as "=x".
    auto lineBreak = [](const QString& s) { return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r')); };
    if (lineBreak(section) || lineBreak(key) || lineBreak(value))
        return QStringLiteral("a line break cannot be stored");
    if (key.isEmpty())
        return QStringLiteral("a key cannot be empty");
    if (key.contains(QLatin1Char('=')))
        return QStringLiteral("a key cannot hold '='");
    if (key.startsWith(QLatin1Char(';')) || key.startsWith(QLatin1Char('#')) || key.startsWith(QLatin1Char('['))
        || key.startsWith(QChar(0xFEFF)))
        return QStringLiteral("a key cannot begin with ';', '#' or '['");
    return {};
}

} // namespace

TMoxIniFile::TMoxIniFile(QString filePath, bool readOnly) : m_path(std::move(filePath)), m_readOnly(readOnly) {}

QString TMoxIniFile::namedFilePath(const QString& dataRoot, const QString& fileName)
{
    // Plain concatenation: dataRoot must already end in a separator.
    return dataRoot + fileName;
}

QString TMoxIniFile::stationFilePath(const QString& dataRoot, const QString& exeFilePath)
{
    // An executable "razor.exe" gives dataRoot + "RACONFIG.INI".
    return dataRoot + QFileInfo(exeFilePath).fileName().left(2).toUpper() + QStringLiteral("CONFIG.INI");
}

void TMoxIniFile::refresh() const
{
    const QFileInfo info(m_path);
    const bool exists = info.exists();
    const QDateTime stamp = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    // Unchanged time and size mean no reparse, so external edits that keep both the same are not
    // seen. A missing file is stamped with size -1, so its later creation is noticed.
    if (m_loaded && stamp == m_stamp && size == m_size)
        return;
    m_loaded = true;
    m_stamp = stamp;
    m_size = size;
    QString text;
    if (exists) {
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
    }
    // A missing or unreadable file parses as empty text, which leaves an empty document.
    m_doc.parse(text, m_path);
    for (const QString& problem : m_doc.problems()) {
        // m_reported outlives reparses, so the same problem warns only once per object even when
        // the file is reread.
        if (m_reported.contains(problem))
            continue;
        m_reported << problem;
        Prompt::current().warning(problem);
    }
}

void TMoxIniFile::save()
{
    if (m_readOnly)
        throw RazError(QStringLiteral("The settings file %1 is read only.").arg(QDir::toNativeSeparators(m_path)));
    const QFileInfo info(m_path);
    QString reason;
    if (info.exists() && !info.isWritable()) {
        reason = QStringLiteral("permission denied");
    } else if (!QDir().mkpath(info.absolutePath())) {
        reason = QStringLiteral("cannot create the folder %1").arg(info.absolutePath());
    } else {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the old file whole.
        QSaveFile f(m_path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(m_doc.toText().toUtf8());
            if (f.commit()) {
                const QFileInfo after(m_path);
                // Recording the new time and size stops the next refresh from reparsing the file
                // just written.
                m_stamp = after.lastModified();
                m_size = after.size();
                return;
            }
        }
        reason = f.errorString();
    }
    // The file on disk is unchanged; forget what we changed in memory.
    m_loaded = false;
    throw RazError(QStringLiteral("Unable to write the settings file %1: %2").arg(m_path, reason));
}

QString TMoxIniFile::toText(const QVariant& value, ValueType type)
{
    switch (type) {
    case ValueType::Integer:
        return QString::number(value.toLongLong());
    case ValueType::Flag:
        // Flags are written as "1" or "0", never as "true" or "false".
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case ValueType::Text:
        return value.toString();
    case ValueType::Float:
    case ValueType::Double:
        // Shortest round-trip form, so 0.1 is written "0.1", not "0.10000000000000001".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case ValueType::Date:
        return formatDate(value.toDate());
    case ValueType::Time:
        return formatTime(value.toTime());
    case ValueType::DateTime:
        return formatDateTime(value.toDateTime());
    }
    return value.toString();
}

QVariant TMoxIniFile::fromText(const QString& text, ValueType type)
{
    const QString t = text.trimmed();
    bool ok = false;
    switch (type) {
    case ValueType::Integer:
    case ValueType::Flag: {
        // A leading "$" means hexadecimal: "$1F" reads as 31. The value must fit in an int, so
        // "3000000000" is rejected and read returns the default. Flags read any nonzero number as
        // true.
        qlonglong n = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            return {};
        return type == ValueType::Flag ? QVariant(n != 0) : QVariant(int(n));
    }
    case ValueType::Text:
        // Text keeps the untrimmed value. Other types parse the trimmed one.
        return text;
    case ValueType::Float:
    case ValueType::Double: {
        const double d = t.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    case ValueType::Date: {
        const QDate d = parseDate(t);
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case ValueType::Time: {
        const QTime tm = parseTime(t);
        return tm.isValid() ? QVariant(tm) : QVariant();
    }
    case ValueType::DateTime: {
        const QDateTime dt = parseDateTime(t);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    }
    return {};
}

QVariant TMoxIniFile::read(const QString& key, ValueType type, const QVariant& defaultValue,
                           const QString& section) const
{
    refresh();
    const std::optional<QString> text = m_doc.value(section, key);
    if (!text)
        return defaultValue;
    // An empty value counts as missing for every type but text, as in Delphi.
    if (type != ValueType::Text && text->trimmed().isEmpty())
        return defaultValue;
    const QVariant v = fromText(*text, type);
    // A value that does not parse, like "abc" for an integer, also yields the default rather than
    // an error.
    return v.isValid() ? v : defaultValue;
}

void TMoxIniFile::write(const QString& key, const QVariant& value, const QString& section, ValueType type)
{
    // Every check runs before the document is touched, so a rejected setting changes nothing in
    // memory or on disk.
    const QString text = toText(value, type);
    const QString name = key.trimmed();
    const QString sectionName = section.trimmed();
    if (const QString reason = unwritable(sectionName, name, text); !reason.isEmpty())
        throw RazError(QStringLiteral("Unable to write the setting %1 to the settings file %2: %3")
                           .arg(key, QDir::toNativeSeparators(m_path), reason));
    // Rereading before the change keeps edits made to the file by others since the last read. If
    // save then throws, the next refresh rereads the disk and drops this change.
    refresh();
    m_doc.setValue(sectionName, name, text);
    save();
}

int TMoxIniFile::readInteger(const QString& key, int defaultValue, const QString& section) const
{
    return read(key, ValueType::Integer, defaultValue, section).toInt();
}

bool TMoxIniFile::readFlag(const QString& key, bool defaultValue, const QString& section) const
{
    return read(key, ValueType::Flag, defaultValue, section).toBool();
}

QString TMoxIniFile::readText(const QString& key, const QString& defaultValue, const QString& section) const
{
    return read(key, ValueType::Text, defaultValue, section).toString();
}

double TMoxIniFile::readFloat(const QString& key, double defaultValue, const QString& section) const
{
    return read(key, ValueType::Float, defaultValue, section).toDouble();
}

QDate TMoxIniFile::readDate(const QString& key, const QDate& defaultValue, const QString& section) const
{
    return read(key, ValueType::Date, defaultValue, section).toDate();
}

QTime TMoxIniFile::readTime(const QString& key, const QTime& defaultValue, const QString& section) const
{
    return read(key, ValueType::Time, defaultValue, section).toTime();
}

QDateTime TMoxIniFile::readDateTime(const QString& key, const QDateTime& defaultValue, const QString& section) const
{
    return read(key, ValueType::DateTime, defaultValue, section).toDateTime();
}

void TMoxIniFile::writeInteger(const QString& key, int value, const QString& section)
{
    write(key, value, section, ValueType::Integer);
}

void TMoxIniFile::writeFlag(const QString& key, bool value, const QString& section)
{
    write(key, value, section, ValueType::Flag);
}

void TMoxIniFile::writeText(const QString& key, const QString& value, const QString& section)
{
    write(key, value, section, ValueType::Text);
}

void TMoxIniFile::writeFloat(const QString& key, double value, const QString& section)
{
    write(key, value, section, ValueType::Float);
}

void TMoxIniFile::writeDate(const QString& key, const QDate& value, const QString& section)
{
    write(key, value, section, ValueType::Date);
}

void TMoxIniFile::writeTime(const QString& key, const QTime& value, const QString& section)
{
    write(key, value, section, ValueType::Time);
}

void TMoxIniFile::writeDateTime(const QString& key, const QDateTime& value, const QString& section)
{
    write(key, value, section, ValueType::DateTime);
}

QStringList TMoxIniFile::readSection(const QString& section) const
{
    refresh();
    return m_doc.sectionLines(section);
}

bool TMoxIniFile::sectionExists(const QString& section) const
{
    refresh();
    return m_doc.hasSection(section);
}

bool TMoxIniFile::valueExists(const QString& key, const QString& section) const
{
    refresh();
    return m_doc.value(section, key).has_value();
}

void TMoxIniFile::deleteKey(const QString& key, const QString& section)
{
    refresh();
    // The file is saved only when the key or section was actually there to remove.
    if (m_doc.removeKey(section, key))
        save();
}

void TMoxIniFile::eraseSection(const QString& section)
{
    refresh();
    if (m_doc.removeSection(section))
        save();
}

bool TMoxIniFile::deleteRegistryValue(const QString&, const QString&)
{
    return false;
}

bool TMoxIniFile::registryValueExists(const QString&, const QString&) const
{
    return false;
}

QStringList TMoxIniFile::problems() const
{
    refresh();
    return m_doc.problems();
}

} // namespace raz
