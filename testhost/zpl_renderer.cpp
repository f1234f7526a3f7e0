/*
 * Renders a ZPL printer job as a PDF, one page for each complete ^XA … ^XZ label. commands()
 * splits the job text into prefix-delimited commands; labelSizes() makes a first pass over them
 * for each label's ^PW / ^LL size, so each page can be sized before it is drawn. toPdf() then
 * walks the commands again, building up a FieldState (origin, font, text block, bar-code choice)
 * until ^FS, where Label draws the field as text, PDF417 or POSTNET via zint; ^GB boxes are drawn
 * at once. Coordinates stay in printer dots, with the PDF writer's resolution set to DotsPerInch.
 */
#include "zpl_renderer.h"

#include "app/raz_error.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextOption>
#include <memory>
#include <zint.h>

namespace raz::testhost {

namespace {

struct Command {
    QString name;   // "FO", "A", "GB" ...
    QString params; // the text after the name up to the next command
};

// The commands of a job in order. "^A" takes one more character (the font),
// "^FD" and "^FX" run to the next command prefix.
QList<Command> commands(const QByteArray& job)
{
    // The whole job is read as UTF-8 text before splitting.
    const QString text = QString::fromUtf8(job);
    QList<Command> out;
    qsizetype i = 0;
    const auto isPrefix = [](QChar c) { return c == QLatin1Char('^') || c == QLatin1Char('~'); };
    while (i < text.size()) {
        // Anything before the first prefix is skipped.
        if (!isPrefix(text.at(i))) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        // A command runs up to the next ^ or ~, so field data cannot hold either character.
        while (end < text.size() && !isPrefix(text.at(end)))
            ++end;
        const QString body = text.mid(i + 1, end - i - 1);
        Command c;
        // "^A0N,30,30" gives name "A" and params "0N,30,30"; "^A@…" is not taken as a font and
        // falls to the two-letter rule as "A@", like "^FO50,100" giving "FO" and "50,100".
        if (body.startsWith(QLatin1Char('A')) && !body.startsWith(QLatin1String("A@"))) {
            c.name = QStringLiteral("A");
            c.params = body.mid(1);
        } else {
            // Names are upper-cased so "^fo" matches; params keep their case.
            c.name = body.left(2).toUpper();
            c.params = body.mid(2);
        }
        // Line breaks between commands are not part of them.
        if (c.name != QLatin1String("FD"))
            c.params = c.params.trimmed();
        else
            c.params.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        out << c;
        i = end;
    }
    return out;
}

int intParam(const QStringList& p, int index, int fallback)
{
    bool ok = false;
    // A missing index gives an empty string, which fails toInt and yields the fallback, e.g.
    // "^FO,40" gives x = fallback, y = 40.
    const int v = p.value(index).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// One field's settings from its first command to ^FS; after ^FS only x and y carry over.
struct FieldState {
    int x = 0, y = 0;
    int fontHeight = 0, fontWidth = 0; // 0: the label's default font
    int blockWidth = 0, blockLines = 1;
    QString barcode; // "B7" or "BZ"
    QStringList barcodeParams;
};

class Label {
public:
    Label(QPainter& painter) : m_p(painter) {}

    // The width falls back to the field's font height (a square font) before the label default, so
    // "^A0N,40" draws 40 × 40 even when the default width differs.
    void field(const FieldState& f, const QString& data, int defaultHeight, int defaultWidth, int moduleWidth,
               int barHeight)
    {
        if (f.barcode == QLatin1String("B7"))
            pdf417(f, data, moduleWidth);
        else if (f.barcode == QLatin1String("BZ"))
            postnet(f, data, moduleWidth, barHeight);
        else
            text(f, data, f.fontHeight > 0 ? f.fontHeight : defaultHeight,
                 f.fontWidth > 0 ? f.fontWidth : (f.fontHeight > 0 ? f.fontHeight : defaultWidth));
    }

    void box(int x, int y, int w, int h, int t)
    {
        // Thickness is at least 1 and each side at least the thickness; if either side is no
        // larger than it, the box is one solid rectangle, e.g. ^GB200,3,3 fills 200 × 3.
        t = std::max(1, t);
        w = std::max(w, t);
        h = std::max(h, t);
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Qt::black);
        if (w <= t || h <= t) {
            m_p.drawRect(QRectF(x, y, w, h));
            return;
        }
        // Otherwise the frame is four strips of thickness t: top, bottom, left and right.
        m_p.drawRect(QRectF(x, y, w, t));
        m_p.drawRect(QRectF(x, y + h - t, w, t));
        m_p.drawRect(QRectF(x, y, t, h));
        m_p.drawRect(QRectF(x + w - t, y, t, h));
    }

private:
    void text(const FieldState& f, const QString& data, int height, int width)
    {
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        font.setStyleHint(QFont::SansSerif);
        // Pixel size is 80 % of the field height, e.g. 30 dots gives 24, with 1 as the floor.
        font.setPixelSize(std::max(1, int(height * 0.8)));
        // Stretch is width as a percentage of height, clamped to 25–400, e.g. height 30 and width
        // 20 give 66.
        if (height > 0 && width != height)
            font.setStretch(std::clamp(width * 100 / height, 25, 400));
        m_p.setFont(font);
        m_p.setPen(Qt::black);
        // A ^FB block wraps words within blockWidth and blockLines lines; without one the text is
        // drawn unclipped in a 4000-dot-wide box.
        if (f.blockWidth > 0) {
            QTextOption option(Qt::AlignLeft | Qt::AlignTop);
            option.setWrapMode(QTextOption::WordWrap);
            m_p.drawText(QRectF(f.x, f.y, f.blockWidth, height * std::max(1, f.blockLines)), data, option);
        } else {
            m_p.drawText(QRectF(f.x, f.y, 4000, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, data);
        }
    }

    // Draws a zint symbol's bars into the rectangle.
    void bars(zint_symbol* symbol, const QRectF& target)
    {
        const zint_vector* v = symbol->vector;
        // A symbol with no vector or an empty one draws nothing.
        if (!v || v->width <= 0 || v->height <= 0)
            return;
        // Separate x and y scales stretch the symbol's own units onto the target rectangle.
        const double sx = target.width() / v->width, sy = target.height() / v->height;
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Qt::black);
        for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
            if (r->colour == -1 || r->colour == 7)
                m_p.drawRect(QRectF(target.x() + r->x * sx, target.y() + r->y * sy, r->width * sx, r->height * sy));
    }

    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> encode(int symbology, const QString& data, int option1,
                                                                int option2)
    {
        // ZBarcode_Delete is the deleter, so the symbol is freed however the caller leaves.
        std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
        symbol->symbology = symbology;
        symbol->show_hrt = 0;
        symbol->whitespace_width = 0;
        symbol->border_width = 0;
        symbol->option_1 = option1;
        symbol->option_2 = option2;
        // UNICODE_MODE matches the UTF-8 bytes passed below.
        symbol->input_mode = UNICODE_MODE;
        const QByteArray bytes = data.toUtf8();
        const int rc = ZBarcode_Encode_and_Buffer_Vector(
            symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), 0);
        // Error codes at or above ZINT_ERROR return a null pointer; lower codes keep the symbol.
        if (rc >= ZINT_ERROR)
            symbol.reset();
        return symbol;
    }

    void unreadable(const FieldState& f, const QString& data)
    {
        FieldState plain = f;
        plain.blockWidth = 0;
        // The fallback text uses a fixed 20-dot font and no text block, so it stays on one line.
        text(plain, QStringLiteral("[bar code not printable: %1]").arg(data), 20, 20);
    }

    void pdf417(const FieldState& f, const QString& data, int module)
    {
        // ^B7o,h,s,c,r,t: row height, security level, columns.
        const int rowHeight = std::max(1, intParam(f.barcodeParams, 1, 10));
        const int security = intParam(f.barcodeParams, 2, 0);
        const int columns = intParam(f.barcodeParams, 3, 0);
        auto symbol = encode(BARCODE_PDF417, data, security > 0 ? security : -1, columns);
        if (!symbol || symbol->width <= 0) {
            unreadable(f, data);
            return;
        }
        // Width is the symbol's module count times the ^BY module width; height is rows times row
        // height, e.g. 10 rows at 10 dots give 100.
        bars(symbol.get(), QRectF(f.x, f.y, symbol->width * module, symbol->rows * rowHeight));
    }

    void postnet(const FieldState& f, const QString& data, int module, int barHeight)
    {
        // ^BZo,h,f: bar height.
        const int height = std::max(1, intParam(f.barcodeParams, 1, barHeight));
        auto symbol = encode(BARCODE_POSTNET, data, 0, 0);
        if (!symbol || symbol->width <= 0) {
            unreadable(f, data);
            return;
        }
        // POSTNET modules are drawn 1.5 times the ^BY module width.
        bars(symbol.get(), QRectF(f.x, f.y, symbol->width * module * 1.5, height));
    }

    QPainter& m_p;
};

struct LabelSize {
    // Defaults until a ^PW or ^LL says otherwise.
    int width = 812;   // 4 in
    int length = 1218; // 6 in
};

// The size of each label of the job (^PW, ^LL), in order.
QList<LabelSize> labelSizes(const QList<Command>& cmds)
{
    QList<LabelSize> sizes;
    LabelSize current;
    bool open = false;
    for (const Command& c : cmds) {
        // current is never reset, so a ^PW or ^LL carries on into later labels; an ^XZ with no
        // open label and a label never closed add no size.
        if (c.name == QLatin1String("XA")) {
            open = true;
        } else if (c.name == QLatin1String("PW")) {
            current.width = std::max(1, intParam(c.params.split(QLatin1Char(',')), 0, current.width));
        } else if (c.name == QLatin1String("LL")) {
            current.length = std::max(1, intParam(c.params.split(QLatin1Char(',')), 0, current.length));
        } else if (c.name == QLatin1String("XZ") && open) {
            sizes << current;
            open = false;
        }
    }
    return sizes;
}

} // namespace

int ZplRenderer::labelCount(const QByteArray& job)
{
    // Counts only labels closed by ^XZ.
    return int(labelSizes(commands(job)).size());
}

void ZplRenderer::toPdf(const QByteArray& job, const QString& pdfPath)
{
    const QList<Command> cmds = commands(job);
    const QList<LabelSize> sizes = labelSizes(cmds);
    // A job without a complete label is refused before any file is written.
    if (sizes.isEmpty())
        throw RazError(QStringLiteral("The job holds no label (^XA ... ^XZ)"));
    const auto pageSize = [](const LabelSize& s) {
        // Dots become points as dots × 72 / DotsPerInch, the unit QPageSize::Point takes.
        return QPageSize(QSizeF(s.width * 72.0 / DotsPerInch, s.length * 72.0 / DotsPerInch), QPageSize::Point);
    };
    QPdfWriter writer(pdfPath);
    writer.setResolution(DotsPerInch);
    // The first page's size must be set before painting begins; later pages are sized just before
    // newPage.
    writer.setPageSize(pageSize(sizes.first()));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Certificate printer job"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw RazError(QStringLiteral("Cannot write %1").arg(pdfPath));
    // Antialiasing is off so bars and boxes keep hard edges.
    painter.setRenderHint(QPainter::Antialiasing, false);

    Label label(painter);
    int page = 0;
    bool open = false;
    int homeX = 0, homeY = 0;
    // Font defaults, module and bar height are not reset at ^XA, so ^CF and ^BY carry over into
    // later labels; the label home is reset.
    int defaultHeight = 30, defaultWidth = 30;
    int module = 2, barHeight = 10;
    FieldState f;
    QString data;
    bool hasData = false;
    for (const Command& c : cmds) {
        const QStringList p = c.params.split(QLatin1Char(','));
        if (c.name == QLatin1String("XA")) {
            if (page > 0) {
                // pages and sizes both count closed labels, so the fallback to the last size only
                // guards the index.
                writer.setPageSize(pageSize(sizes.value(page, sizes.last())));
                writer.newPage();
            }
            open = true;
            homeX = homeY = 0;
            f = FieldState();
            hasData = false;
        } else if (!open) {
            continue;
        } else if (c.name == QLatin1String("XZ")) {
            open = false;
            ++page;
        } else if (c.name == QLatin1String("LH")) {
            homeX = intParam(p, 0, 0);
            homeY = intParam(p, 1, 0);
        } else if (c.name == QLatin1String("CF")) {
            // ^CF param 1 is the height and param 2 the width, which defaults to the new height.
            defaultHeight = intParam(p, 1, defaultHeight);
            defaultWidth = intParam(p, 2, defaultHeight);
        } else if (c.name == QLatin1String("A")) {
            // "0N,h,w": the font, its orientation, height and width.
            f.fontHeight = intParam(p, 1, defaultHeight);
            f.fontWidth = intParam(p, 2, f.fontHeight);
        } else if (c.name == QLatin1String("FO") || c.name == QLatin1String("FT")) {
            // ^FT is placed exactly like ^FO, offset by the ^LH home.
            f.x = homeX + intParam(p, 0, 0);
            f.y = homeY + intParam(p, 1, 0);
        } else if (c.name == QLatin1String("FB")) {
            f.blockWidth = intParam(p, 0, 0);
            f.blockLines = intParam(p, 1, 1);
        } else if (c.name == QLatin1String("BY")) {
            module = std::max(1, intParam(p, 0, module));
            barHeight = intParam(p, 2, barHeight);
        } else if (c.name == QLatin1String("B7") || c.name == QLatin1String("BZ")) {
            f.barcode = c.name;
            f.barcodeParams = p;
        } else if (c.name == QLatin1String("GB")) {
            // A box is drawn at once at the current origin, without waiting for ^FS.
            label.box(f.x, f.y, intParam(p, 0, 1), intParam(p, 1, 1), intParam(p, 2, 1));
        } else if (c.name == QLatin1String("FD")) {
            data = c.params;
            hasData = true;
        } else if (c.name == QLatin1String("FS")) {
            // A field closed without ^FD draws nothing.
            if (hasData)
                label.field(f, data, defaultHeight, defaultWidth, module, barHeight);
            // Everything but the position goes back to defaults, so the next field starts plain at
            // the same origin.
            f = FieldState{f.x, f.y};
            hasData = false;
        }
    }
    // Ending the painter finishes writing the PDF.
    painter.end();
}

} // namespace raz::testhost
