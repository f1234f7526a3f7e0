#pragma once

#include "app/ini_document.h"

#include <QDateTime>
#include <QStringList>
#include <QVariant>

namespace raz {

// A typed settings store over one INI file.
//
// Values are kept in the text forms a Delphi program writes, so files can be
// edited by hand and compared with older stations' files:
//   Integer  decimal ("42"; "$2A" hexadecimal is read too)
//   Flag     "1" / "0" (read: any integer, non-zero is true)
//   Text     as is
//   Float, Double  shortest round-trip decimal with a "." ("0.1", "1e+20")
//   Date     the process short date format ("04/12/2024")
//   Time     "hh:mm:ss" (24 hours)
//   DateTime short date, a blank, "hh:mm:ss" ("04/12/2024 01:30:00"), to the
//            second; a date alone reads as midnight
// A value that does not parse as its type reads as the caller's default.
//
// Every write rewrites the file at once (atomically) and keeps comments, order
// and the spelling of keys. A file changed by another program is read again on
// the next access. Lines that are not settings are reported once through the
// prompt and kept.
//
// There is no registry on Linux: the registry functions find nothing and return
// false, and the one-time migration of values from the registry never happens.
class TMoxIniFile {
public:
    enum class ValueType { Integer, Flag, Text, Float, Double, Date, Time, DateTime };

    static inline const QString DefaultSection = QStringLiteral("APPLICATION");

    // The store over an explicit file. A read-only store refuses writes.
    explicit TMoxIniFile(QString filePath, bool readOnly = false);

    // The three ways the program names its stores (paths end with "/"):
    // a named file, the project settings (read only), the station settings
    // (data root + first two letters of the executable's name + "CONFIG.INI").
    static QString namedFilePath(const QString& dataRoot, const QString& fileName);
    static QString stationFilePath(const QString& dataRoot, const QString& exeFilePath);

    const QString& fileName() const { return m_path; }
    bool isReadOnly() const { return m_readOnly; }

    QVariant read(const QString& key, ValueType type, const QVariant& defaultValue,
                  const QString& section = DefaultSection) const;
    void write(const QString& key, const QVariant& value, const QString& section = DefaultSection,
               ValueType type = ValueType::Text);

    int readInteger(const QString& key, int defaultValue, const QString& section = DefaultSection) const;
    bool readFlag(const QString& key, bool defaultValue, const QString& section = DefaultSection) const;
    QString readText(const QString& key, const QString& defaultValue = QString(),
                     const QString& section = DefaultSection) const;
    double readFloat(const QString& key, double defaultValue, const QString& section = DefaultSection) const;
    QDate readDate(const QString& key, const QDate& defaultValue, const QString& section = DefaultSection) const;
    QTime readTime(const QString& key, const QTime& defaultValue, const QString& section = DefaultSection) const;
    QDateTime readDateTime(const QString& key, const QDateTime& defaultValue,
                           const QString& section = DefaultSection) const;

    void writeInteger(const QString& key, int value, const QString& section = DefaultSection);
    void writeFlag(const QString& key, bool value, const QString& section = DefaultSection);
    void writeText(const QString& key, const QString& value, const QString& section = DefaultSection);
    void writeFloat(const QString& key, double value, const QString& section = DefaultSection);
    void writeDate(const QString& key, const QDate& value, const QString& section = DefaultSection);
    void writeTime(const QString& key, const QTime& value, const QString& section = DefaultSection);
    void writeDateTime(const QString& key, const QDateTime& value, const QString& section = DefaultSection);

    // "name=value" lines of a section in file order.
    QStringList readSection(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& key, const QString& section = DefaultSection) const;
    void deleteKey(const QString& key, const QString& section = DefaultSection);
    void eraseSection(const QString& section);

    // No registry on this platform: nothing is found, nothing is deleted.
    bool deleteRegistryValue(const QString& key, const QString& section = QString());
    bool registryValueExists(const QString& key, const QString& section = QString()) const;

    // Lines of the file that are not settings ("file, line N: text").
    QStringList problems() const;

    // The text form of a value of the given type, and back (empty = unreadable).
    static QString toText(const QVariant& value, ValueType type);
    static QVariant fromText(const QString& text, ValueType type);

private:
    void refresh() const;
    void save();

    QString m_path;
    bool m_readOnly;
    mutable IniDocument m_doc;
    mutable bool m_loaded = false;
    mutable QDateTime m_stamp;
    mutable qint64 m_size = -1;
    mutable QStringList m_reported;
};

} // namespace raz
