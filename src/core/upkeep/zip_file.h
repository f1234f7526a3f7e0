#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

struct zip;
typedef struct zip zip_t;

namespace raz {

// Writes a ZIP archive through libzip. Entries are added by name; the archive
// is written when commit() runs (libzip writes a temporary file beside the
// target and renames it). Without commit() the destructor discards everything.
class ZipWriter {
public:
    explicit ZipWriter(const QString& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Deflate at the given level (zip's default is 6); level 0 stores the file as it is.
    void addFile(const QString& entry, const QString& file, int level = 6);
    void addData(const QString& entry, const QByteArray& data);
    // progress(0.0..1.0) while the archive is written.
    void commit(const std::function<void(double)>& progress = {});

private:
    QString m_path;
    zip_t* m_zip = nullptr;
};

// Reads a ZIP archive through libzip.
class ZipReader {
public:
    struct Entry {
        QString name;
        qint64 size = 0;      // uncompressed
        bool isLink = false;  // a symbolic link stored with Unix attributes
        bool isDirectory = false;
        bool encrypted = false;
    };
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    const QList<Entry>& entries() const { return m_entries; }
    // Writes entry index to file, refusing more bytes than the entry declares;
    // the archive's CRC is checked at the end. Raises RazError.
    void extract(int index, const QString& file);
    QByteArray read(int index, qint64 limit);

private:
    QString m_path;
    zip_t* m_zip = nullptr;
    QList<Entry> m_entries;
};

} // namespace raz
