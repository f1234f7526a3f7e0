/*
 * Wraps the SANE C library for the scanning code. A process-wide mutex guards SANE start-up and
 * the cached device list. Each scanner object holds one opaque device handle. After open(),
 * options() and value() read option descriptors by index, and apply() sets values by name.
 * acquire() drives readPage() in a loop, one sane_start/sane_read pass per page, turning the raw
 * frames into QImage, while cancel() may set the atomic flag from another thread. Start-up and
 * open failures throw RazError; read failures come back in Result.error.
 */
#include "imaging/sane_scanner.h"

#include "app/raz_error.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <QMutex>
#include <QMutexLocker>
#include <cstdlib>
#include <cstring>

namespace raz {

namespace {

// A function-local static, so the mutex is built on first use. devices() and open() lock it around
// SANE start-up and device enumeration.
QMutex& saneMutex()
{
    static QMutex m;
    return m;
}

// Starts SANE once; it stays up for the life of the process.
void ensureSane()
{
    // Read and written only while saneMutex() is held, so two threads cannot both call sane_init.
    static bool started = false;
    if (started)
        return;
    SANE_Int version = 0;
    // The null authorization callback means a backend asking for credentials gets none. The
    // version is required by the call but not used afterwards.
    const SANE_Status s = sane_init(&version, nullptr);
    if (s != SANE_STATUS_GOOD)
        throw RazError(QStringLiteral("Scanning is not available: %1").arg(QString::fromUtf8(sane_strstatus(s))));
    // Set only after a good status, so a failed start is tried again on the next call.
    started = true;
    // Backends release their devices (USB claims, network sessions) at the end.
    std::atexit([] { sane_exit(); });
}

// SANE descriptors may leave name or title null; that yields a null QString instead of passing
// null to fromUtf8.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

SaneOptionInfo describe(const SANE_Option_Descriptor& d)
{
    SaneOptionInfo o;
    o.name = text(d.name);
    o.title = text(d.title);
    switch (d.type) {
    case SANE_TYPE_BOOL: o.type = SaneOptionInfo::Type::Bool; break;
    case SANE_TYPE_INT: o.type = SaneOptionInfo::Type::Int; break;
    case SANE_TYPE_FIXED: o.type = SaneOptionInfo::Type::Fixed; break;
    case SANE_TYPE_STRING: o.type = SaneOptionInfo::Type::String; break;
    case SANE_TYPE_BUTTON: o.type = SaneOptionInfo::Type::Button; break;
    // Any other type, SANE_TYPE_GROUP included, becomes Group.
    default: o.type = SaneOptionInfo::Type::Group; break;
    }
    switch (d.unit) {
    case SANE_UNIT_PIXEL: o.unit = SaneOptionInfo::Unit::Pixel; break;
    case SANE_UNIT_BIT: o.unit = SaneOptionInfo::Unit::Bit; break;
    case SANE_UNIT_MM: o.unit = SaneOptionInfo::Unit::Mm; break;
    case SANE_UNIT_DPI: o.unit = SaneOptionInfo::Unit::Dpi; break;
    case SANE_UNIT_PERCENT: o.unit = SaneOptionInfo::Unit::Percent; break;
    case SANE_UNIT_MICROSECOND: o.unit = SaneOptionInfo::Unit::Microsecond; break;
    default: o.unit = SaneOptionInfo::Unit::None; break;
    }
    const bool fixed = d.type == SANE_TYPE_FIXED;
    // Fixed options hold 16.16 fixed-point words, so the word 98304 (1.5 × 65536) reads as 1.5; an
    // int option keeps 98304 as it is.
    const auto number = [fixed](SANE_Word w) { return fixed ? SANE_UNFIX(w) : double(w); };
    switch (d.constraint_type) {
    case SANE_CONSTRAINT_RANGE:
        o.constraint = SaneOptionInfo::Constraint::Range;
        o.min = number(d.constraint.range->min);
        o.max = number(d.constraint.range->max);
        o.quant = number(d.constraint.range->quant);
        break;
    case SANE_CONSTRAINT_WORD_LIST:
        o.constraint = SaneOptionInfo::Constraint::WordList;
        // Element 0 of a word list is its length, so the values start at index 1: {3, 75, 150,
        // 300} gives 75, 150 and 300.
        for (SANE_Int i = 1; i <= d.constraint.word_list[0]; ++i)
            o.words << number(d.constraint.word_list[i]);
        break;
    case SANE_CONSTRAINT_STRING_LIST:
        o.constraint = SaneOptionInfo::Constraint::StringList;
        // A string list ends at its first null pointer.
        for (const SANE_String_Const* s = d.constraint.string_list; s && *s; ++s)
            o.strings << text(*s);
        break;
    default:
        break;
    }
    o.active = SANE_OPTION_IS_ACTIVE(d.cap);
    o.settable = SANE_OPTION_IS_SETTABLE(d.cap);
    return o;
}

} // namespace

QString SaneDevice::label() const
{
    // Trimming drops the stray space when vendor or model is empty. Vendor V and model M give "V M
    // (name)"; if both are empty, only the device name is shown.
    const QString what = QStringList{vendor, model}.join(QLatin1Char(' ')).trimmed();
    return what.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(what, name);
}

// Uses the cache unless this is the first call or refresh is true. A failed enumeration still
// marks the list as asked, so later calls return the empty list until a refresh.
QList<SaneDevice> TSaneScanner::devices(bool refresh)
{
    QMutexLocker lock(&saneMutex());
    static QList<SaneDevice> cached;
    static bool asked = false;
    if (asked && !refresh)
        return cached;
    ensureSane();
    const SANE_Device** list = nullptr;
    cached.clear();
    // SANE_FALSE asks for network devices as well as local ones. The returned array belongs to
    // SANE, so each entry is copied into QStrings at once.
    if (sane_get_devices(&list, SANE_FALSE) == SANE_STATUS_GOOD && list) {
        for (const SANE_Device** d = list; *d; ++d)
            cached.append({text((*d)->name), text((*d)->vendor), text((*d)->model), text((*d)->type)});
    }
    asked = true;
    return cached;
}

TSaneScanner::~TSaneScanner()
{
    close();
}

void TSaneScanner::open(const QString& deviceName)
{
    // Closes any earlier device first, so one object never holds two handles. The mutex covers
    // only the start-up; sane_open runs unlocked.
    close();
    {
        QMutexLocker lock(&saneMutex());
        ensureSane();
    }
    SANE_Handle h = nullptr;
    const SANE_Status s = sane_open(deviceName.toUtf8().constData(), &h);
    if (s != SANE_STATUS_GOOD || !h)
        throw RazError(QStringLiteral("The scanner %1 cannot be opened: %2").arg(deviceName, QString::fromUtf8(sane_strstatus(s))));
    m_handle = h;
}

void TSaneScanner::close()
{
    if (m_handle) {
        // Cancelling before closing ends any scan still in progress on the handle.
        sane_cancel(static_cast<SANE_Handle>(m_handle));
        sane_close(static_cast<SANE_Handle>(m_handle));
        m_handle = nullptr;
    }
}

QList<SaneOptionInfo> TSaneScanner::options() const
{
    QList<SaneOptionInfo> out;
    if (!m_handle)
        return out;
    const auto h = static_cast<SANE_Handle>(m_handle);
    // Option 0 in SANE is the option count, so the descriptors start at index 1 and end at the
    // first index with none.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d)
            break;
        out.append(describe(*d));
    }
    return out;
}

// A linear search by name on every call. Returns -1 when no option matches.
int TSaneScanner::optionIndex(const QString& name) const
{
    const auto h = static_cast<SANE_Handle>(m_handle);
    const QByteArray n = name.toUtf8();
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (!d)
            return -1;
        if (d->name && n == d->name)
            return i;
    }
}

QVariant TSaneScanner::value(const QString& name) const
{
    if (!m_handle)
        return {};
    const int i = optionIndex(name);
    if (i < 0)
        return {};
    const auto h = static_cast<SANE_Handle>(m_handle);
    const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
    // Inactive options, buttons and groups have no value to read.
    if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || d->type == SANE_TYPE_BUTTON || d->type == SANE_TYPE_GROUP)
        return {};
    // Holds at least one word, plus a zero byte so that a string filling its whole size still ends
    // in NUL. An int option of size 4 gets 5 bytes; a 32-byte string option gets 33.
    QByteArray buffer(qMax<int>(d->size, int(sizeof(SANE_Word))) + 1, '\0');
    if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, buffer.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    SANE_Word w = 0;
    // memcpy makes the buffer's alignment irrelevant. For an option holding several words, only
    // the first is returned.
    std::memcpy(&w, buffer.constData(), sizeof w);
    switch (d->type) {
    case SANE_TYPE_BOOL: return bool(w);
    case SANE_TYPE_INT: return int(w);
    case SANE_TYPE_FIXED: return SANE_UNFIX(w);
    case SANE_TYPE_STRING: return QString::fromUtf8(buffer.constData());
    default: return {};
    }
}

// Values are set in list order because setting one option, such as mode or source, can change
// which others are active. Each later entry is checked against the device's new state.
QStringList TSaneScanner::apply(const QList<SaneOptionValue>& values)
{
    QStringList refused;
    if (!m_handle)
        return {QStringLiteral("No scanner is open.")};
    const auto h = static_cast<SANE_Handle>(m_handle);
    for (const SaneOptionValue& v : values) {
        const int i = optionIndex(v.name);
        const SANE_Option_Descriptor* d = i < 0 ? nullptr : sane_get_option_descriptor(h, i);
        // An unknown name, an inactive option and a read-only option all get the same "not
        // offered" entry.
        if (!d || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) {
            refused << QStringLiteral("%1: not offered").arg(v.name);
            continue;
        }
        // Starts as INVAL, so a button or group type reaches the refusal list with SANE's
        // invalid-argument text.
        SANE_Status s = SANE_STATUS_INVAL;
        SANE_Int info = 0;
        switch (d->type) {
        case SANE_TYPE_BOOL: {
            SANE_Bool b = v.value.toBool() ? SANE_TRUE : SANE_FALSE;
            s = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &b, &info);
            break;
        }
        case SANE_TYPE_INT: {
            // Rounds to the nearest whole number, so 299.6 becomes 300.
            SANE_Int n = SANE_Int(qRound(v.value.toDouble()));
            s = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &n, &info);
            break;
        }
        case SANE_TYPE_FIXED: {
            // SANE_FIX scales by 65536 and truncates: 25.4 becomes 1664614.
            SANE_Fixed f = SANE_FIX(v.value.toDouble());
            s = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &f, &info);
            break;
        }
        case SANE_TYPE_STRING: {
            QByteArray text = v.value.toString().toUtf8();
            // Zero-padded to the option's declared size, and never shorter than the text plus its
            // NUL. "Flatbed" (7 bytes) with size 32 becomes a 32-byte buffer.
            text.resize(qMax<qsizetype>(text.size() + 1, d->size), '\0');
            s = sane_control_option(h, i, SANE_ACTION_SET_VALUE, text.data(), &info);
            break;
        }
        default:
            break;
        }
        if (s != SANE_STATUS_GOOD)
            refused << QStringLiteral("%1: %2").arg(v.name, QString::fromUtf8(sane_strstatus(s)));
    }
    return refused;
}

void TSaneScanner::cancel()
{
    // The flag is atomic because cancel() may come from another thread. readPage() checks it after
    // sane_start and after each sane_read, and sane_cancel asks the backend to stop the current
    // read.
    m_cancelled = true;
    if (m_handle)
        sane_cancel(static_cast<SANE_Handle>(m_handle));
}

// Starts one frame, checks its parameters, reads the bytes in 64 KiB chunks and unpacks them into
// image. A feeder reporting no paper gives NoMoreDocuments, which acquire() treats as the end of a
// batch.
TSaneScanner::Read TSaneScanner::readPage(QImage& image, QString& error, int page,
                                          const std::function<void(int, int)>& progress)
{
    const auto h = static_cast<SANE_Handle>(m_handle);
    SANE_Status s = sane_start(h);
    if (s == SANE_STATUS_NO_DOCS)
        return Read::NoMoreDocuments;
    // The flag is checked here too, so a cancel() that came in during sane_start still stops the
    // page.
    if (s == SANE_STATUS_CANCELLED || m_cancelled)
        return Read::Cancelled;
    if (s != SANE_STATUS_GOOD) {
        error = QString::fromUtf8(sane_strstatus(s));
        return Read::Failed;
    }
    SANE_Parameters p{};
    // bytes_per_line must be positive because it divides the received size below.
    if (sane_get_parameters(h, &p) != SANE_STATUS_GOOD || p.pixels_per_line <= 0 || p.bytes_per_line <= 0) {
        error = QStringLiteral("the scanner gave no image size");
        sane_cancel(h);
        return Read::Failed;
    }
    const bool rgb = p.format == SANE_FRAME_RGB;
    // Only single-pass grey or RGB frames are handled; separate red, green and blue frames are
    // refused.
    if (!rgb && p.format != SANE_FRAME_GRAY) {
        error = QStringLiteral("the scanner sends colour in separate passes, which is not supported");
        sane_cancel(h);
        return Read::Failed;
    }
    if (p.depth != 1 && p.depth != 8 && p.depth != 16) {
        error = QStringLiteral("the scanner sends %1 bits per sample, which is not supported").arg(p.depth);
        sane_cancel(h);
        return Read::Failed;
    }
    // Lines may be unknown (-1, a hand scanner): read until the end.
    QByteArray data;
    if (p.lines > 0)
        data.reserve(qsizetype(p.lines) * p.bytes_per_line);
    // Zero when the line count is unknown, which turns progress reports off. For example, 3300
    // lines of 5100 bytes expect 16,830,000 bytes.
    const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : 0;
    QByteArray buffer(64 * 1024, '\0');
    int lastPercent = -1;
    for (;;) {
        SANE_Int len = 0;
        s = sane_read(h, reinterpret_cast<SANE_Byte*>(buffer.data()), SANE_Int(buffer.size()), &len);
        if (s == SANE_STATUS_EOF)
            break;
        if (s == SANE_STATUS_CANCELLED || m_cancelled) {
            sane_cancel(h);
            return Read::Cancelled;
        }
        if (s != SANE_STATUS_GOOD) {
            error = QString::fromUtf8(sane_strstatus(s));
            sane_cancel(h);
            return Read::Failed;
        }
        data.append(buffer.constData(), len);
        if (progress && expected > 0) {
            // 8,415,000 of 16,830,000 bytes gives 50. The callback runs only when the percent
            // changes, so at most 101 times per page.
            const int percent = int(qMin<qint64>(100, data.size() * 100 / expected));
            if (percent != lastPercent)
                progress(page, lastPercent = percent);
        }
    }
    const int width = p.pixels_per_line;
    // The line count comes from the bytes actually received, so an open-ended scan still works and
    // a trailing partial line is dropped. 10,250 bytes at 5,100 per line give 2 lines.
    const int lines = int(data.size() / p.bytes_per_line);
    if (lines <= 0) {
        error = QStringLiteral("the scanner sent an empty page");
        return Read::Failed;
    }
    const auto* src = reinterpret_cast<const uchar*>(data.constData());
    if (p.depth == 1) {
        // SANE's line art: a set bit is black. Qt's Mono: index 1 is black below.
        image = QImage(width, lines, QImage::Format_Mono);
        image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // Copies only the bytes holding pixels, because QImage pads each scan line to 32 bits and
        // its length may differ from bytes_per_line. A width of 2550 copies 319 bytes.
        const int bytes = (width + 7) / 8;
        for (int y = 0; y < lines; ++y)
            std::memcpy(image.scanLine(y), src + qsizetype(y) * p.bytes_per_line, size_t(bytes));
    } else if (!rgb) {
        image = QImage(width, lines, QImage::Format_Grayscale8);
        for (int y = 0; y < lines; ++y) {
            const uchar* line = src + qsizetype(y) * p.bytes_per_line;
            uchar* out = image.scanLine(y);
            // SANE sends 16-bit samples in host byte order, and only the more significant byte is
            // kept. On little-endian hosts that byte is at offset 1: 0x1234 arrives as 34 12, and
            // 0x12 is kept.
            for (int x = 0; x < width; ++x)
                out[x] = p.depth == 8 ? line[x] : line[2 * x + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
        }
    } else {
        image = QImage(width, lines, QImage::Format_RGB888);
        for (int y = 0; y < lines; ++y) {
            const uchar* line = src + qsizetype(y) * p.bytes_per_line;
            uchar* out = image.scanLine(y);
            if (p.depth == 8) {
                // 8-bit RGB already arrives as R, G, B per pixel, the same layout as
                // Format_RGB888.
                std::memcpy(out, line, size_t(width) * 3);
            } else {
                // The same high-byte choice as in the grey branch, applied to all three channels
                // of each pixel.
                const int hi = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0;
                for (int x = 0; x < width * 3; ++x)
                    out[x] = line[2 * x + hi];
            }
        }
    }
    return Read::Page;
}

// Clears the cancel flag, then reads pages until one of these happens: maxPages is reached (0
// means no limit), no documents remain, the scan is cancelled, a read fails, onPage returns false,
// or one page has been read with feeder off. The closing sane_cancel ends the scan session
// whichever way the loop is left.
TSaneScanner::Result TSaneScanner::acquire(bool feeder, int maxPages, const std::function<bool(const QImage&)>& onPage,
                                           const std::function<void(int page, int percent)>& progress)
{
    Result r;
    if (!m_handle) {
        r.error = QStringLiteral("No scanner is open.");
        return r;
    }
    m_cancelled = false;
    for (;;) {
        if (maxPages > 0 && r.pages >= maxPages)
            break;
        QImage image;
        // Page numbers passed to progress start at 1. A failed read writes its reason straight
        // into r.error.
        const Read read = readPage(image, r.error, r.pages + 1, progress);
        if (read == Read::NoMoreDocuments) {
            // An empty feeder at the first page is worth saying; later it is the end of the batch.
            if (r.pages == 0)
                r.error = QStringLiteral("The document feeder is empty.");
            break;
        }
        if (read == Read::Cancelled) {
            r.cancelled = true;
            break;
        }
        if (read == Read::Failed)
            break;
        // Counted before onPage, so the page that the callback stops after is still included in
        // pages.
        ++r.pages;
        if (onPage && !onPage(image))
            break;
        if (!feeder)
            break;
    }
    sane_cancel(static_cast<SANE_Handle>(m_handle));
    return r;
}

} // namespace raz
