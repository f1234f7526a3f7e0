/*
 * Wraps libzip to write and read archives, turning every libzip or file failure into a RazError
 * that names the archive, file or entry. ZipWriter truncates or creates the archive on
 * construction, queues files and in-memory buffers as entries, and writes everything only when
 * commit closes it; a writer destroyed before commit discards its work. ZipReader opens the
 * archive read-only and lists every entry up front (name, declared size, encryption, directory and
 * link flags). extract and read index into that list and refuse data whose length differs from the
 * declared size.
 */
#include "upkeep/zip_file.h"

#include "app/raz_error.h"

#include <QFile>
#include <sys/stat.h>
#include <zip.h>

namespace raz {

namespace {

// zip_open reports failure only as an integer code with no archive handle, so a temporary
// zip_error_t turns the code into text and is released again.
QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Adapter for libzip's C callback: the state pointer is the caller's std::function from commit,
// which stays alive because zip_close runs inside commit.
void progressThunk(zip_t*, double value, void* state)
{
    (*static_cast<const std::function<void(double)>*>(state))(value);
}

} // namespace

ZipWriter::ZipWriter(const QString& path) : m_path(path)
{
    int code = 0;
    m_zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!m_zip)
        throw RazError(QStringLiteral("%1: %2").arg(path, zipErrorText(code)));
}

ZipWriter::~ZipWriter()
{
    // m_zip is null after commit, so only an uncommitted archive is discarded here, and nothing of
    // it is written.
    if (m_zip)
        zip_discard(m_zip);
}

void ZipWriter::addFile(const QString& entry, const QString& file, int level)
{
    // Offset 0 and length -1 take the whole file; libzip reads it only when commit closes the
    // archive, so the file must still exist then.
    zip_source_t* source = zip_source_file(m_zip, file.toUtf8().constData(), 0, -1);
    if (!source)
        throw RazError(QStringLiteral("%1: %2").arg(file, QString::fromUtf8(zip_strerror(m_zip))));
    // ZIP_FL_OVERWRITE makes a second entry with the same name replace the first instead of
    // failing.
    const zip_int64_t index = zip_file_add(m_zip, entry.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that was not added still belongs to the caller and must be freed here.
        zip_source_free(source);
        throw RazError(QStringLiteral("%1: %2").arg(entry, QString::fromUtf8(zip_strerror(m_zip))));
    }
    // Level 0 stores the file as it is: libzip reads a deflate level of 0 as
    // its default (the slowest, level 9).
    if (level <= 0)
        zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    else
        zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(level));
}

void ZipWriter::addData(const QString& entry, const QByteArray& data)
{
    // libzip frees the copy when it is done with it.
    void* copy = malloc(size_t(data.size()) + 1);
    memcpy(copy, data.constData(), size_t(data.size()));
    // The final argument 1 hands the copy to libzip; until the source exists the copy is still
    // ours, hence the free on failure.
    zip_source_t* source = zip_source_buffer(m_zip, copy, zip_uint64_t(data.size()), 1);
    if (!source) {
        free(copy);
        throw RazError(QStringLiteral("%1: %2").arg(entry, QString::fromUtf8(zip_strerror(m_zip))));
    }
    if (zip_file_add(m_zip, entry.toUtf8().constData(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        zip_source_free(source);
        throw RazError(QStringLiteral("%1: %2").arg(entry, QString::fromUtf8(zip_strerror(m_zip))));
    }
}

void ZipWriter::commit(const std::function<void(double)>& progress)
{
    // Progress is reported in steps of at least 1%.
    if (progress)
        zip_register_progress_callback_with_state(m_zip, 0.01, &progressThunk, nullptr,
                                                  const_cast<std::function<void(double)>*>(&progress));
    // A failed close leaves the handle open, so it is discarded; on success libzip has freed it.
    // Either way m_zip is nulled so the destructor does nothing.
    if (zip_close(m_zip) != 0) {
        const QString text = QString::fromUtf8(zip_strerror(m_zip));
        zip_discard(m_zip);
        m_zip = nullptr;
        throw RazError(QStringLiteral("%1: %2").arg(m_path, text));
    }
    m_zip = nullptr;
}

ZipReader::ZipReader(const QString& path) : m_path(path)
{
    int code = 0;
    m_zip = zip_open(path.toUtf8().constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    // The duplicate-name case gets its own message before the generic libzip text.
    if (!m_zip && code == ZIP_ER_EXISTS)
        throw RazError(QStringLiteral("%1: the archive holds a duplicate entry").arg(path));
    if (!m_zip)
        throw RazError(QStringLiteral("%1: %2").arg(path, zipErrorText(code)));
    const zip_int64_t n = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) != 0)
            throw RazError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(zip_strerror(m_zip))));
        Entry e;
        // Raw name bytes: a name that is not valid UTF-8 shows with replacement characters and is refused later.
        e.name = QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW));
        // Size is -1 when libzip cannot tell it.
        e.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : -1;
        e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        e.isDirectory = e.name.endsWith(QLatin1Char('/'));
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &opsys, &attributes) == 0
            && opsys == ZIP_OPSYS_UNIX) {
            // Unix-made archives keep the file mode in the upper 16 bits: attributes 0xA1FF0000
            // shift to 0xA1FF, octal 0120777, which S_ISLNK reports as a symbolic link.
            const mode_t mode = mode_t(attributes >> 16);
            e.isLink = S_ISLNK(mode);
            e.isDirectory = e.isDirectory || S_ISDIR(mode);
        }
        m_entries << e;
    }
}

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

void ZipReader::extract(int index, const QString& file)
{
    const Entry& e = m_entries.at(index);
    zip_file_t* zf = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!zf)
        throw RazError(QStringLiteral("%1: %2: %3").arg(m_path, e.name, QString::fromUtf8(zip_strerror(m_zip))));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        zip_fclose(zf);
        throw RazError(QStringLiteral("%1: %2").arg(file, out.errorString()));
    }
    // One 1 MiB buffer is reused for every chunk, whatever the entry size.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 total = 0;
    QString failure;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            failure = QString::fromUtf8(zip_file_strerror(zf));
            break;
        }
        if (n == 0)
            break;
        total += n;
        // The check comes before the write, so nothing past the declared size ever reaches the
        // output file.
        if (total > e.size) {
            failure = QStringLiteral("the entry holds more than the %1 bytes it declares").arg(e.size);
            break;
        }
        if (out.write(buffer.constData(), n) != n) {
            failure = out.errorString();
            break;
        }
    }
    zip_fclose(zf);
    // A short entry fails as well, so the file written always matches the declared size exactly.
    if (failure.isEmpty() && total != e.size)
        failure = QStringLiteral("the entry holds %1 bytes, not the %2 it declares").arg(total).arg(e.size);
    if (failure.isEmpty() && !out.flush())
        failure = out.errorString();
    out.close();
    if (!failure.isEmpty()) {
        // A partial output file is removed before the error is raised.
        QFile::remove(file);
        throw RazError(QStringLiteral("%1: %2: %3").arg(m_path, e.name, failure));
    }
}

QByteArray ZipReader::read(int index, qint64 limit)
{
    const Entry& e = m_entries.at(index);
    // The declared size is checked before any allocation: with a limit of 1024, an entry declaring
    // 2000 bytes is refused without being opened.
    if (e.size > limit)
        throw RazError(QStringLiteral("%1: %2 is larger than %3 bytes").arg(m_path, e.name).arg(limit));
    zip_file_t* zf = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!zf)
        throw RazError(QStringLiteral("%1: %2: %3").arg(m_path, e.name, QString::fromUtf8(zip_strerror(m_zip))));
    QByteArray out(e.size, Qt::Uninitialized);
    qint64 total = 0;
    // zip_fread may return fewer bytes than asked, so reading repeats until the declared size is
    // filled or a read returns zero or an error.
    while (total < e.size) {
        const zip_int64_t n = zip_fread(zf, out.data() + total, zip_uint64_t(e.size - total));
        if (n <= 0)
            break;
        total += n;
    }
    char extra;
    // One extra byte read after the declared size detects an entry holding more data than it
    // declares.
    const bool more = zip_fread(zf, &extra, 1) > 0;
    zip_fclose(zf);
    if (total != e.size || more)
        throw RazError(QStringLiteral("%1: %2 could not be read whole").arg(m_path, e.name));
    return out;
}

} // namespace raz
