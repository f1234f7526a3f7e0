/*
 * Runs one XSLT 1.0 transformation under a strict libxslt security policy and gathers every
 * libxml2 and libxslt diagnostic raised along the way into the text of any RazError thrown. apply
 * reads the style sheet file, parses and compiles it, then parses the input and builds a transform
 * context that carries the policy. It then applies the sheet and serialises the result with the
 * sheet's output settings. Diagnostics reach collectError through the generic handlers and the
 * context's handler, which append to a thread-local list that exists only during one apply call.
 * The handlers are cleared again on every exit, whether normal or thrown.
 */
#include "imports/xslt_transform.h"

#include "app/raz_error.h"

#include <QFile>
#include <QStringList>

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace raz {

namespace {

// Points at the error list of the apply call running on this thread; it is null outside a call, so
// messages arriving then are dropped.
thread_local QStringList* t_errors = nullptr;

// Formats one message into a 1024-byte buffer, where vsnprintf cuts longer text, and keeps it
// trimmed; a piece that is only whitespace, such as a lone newline, is skipped.
void collectError(void*, const char* format, ...)
{
    if (!t_errors)
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const QString line = QString::fromUtf8(text).trimmed();
    if (!line.isEmpty())
        t_errors->append(line);
}

// The policy: everything that reaches outside the two documents is forbidden.
xsltSecurityPrefsPtr policy()
{
    // Built once, on the first call, and shared by every later call; making it the default also
    // covers compiling, where there is no context yet to carry the prefs.
    static xsltSecurityPrefsPtr prefs = [] {
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        for (xsltSecurityOption option : {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(p, option, xsltSecurityForbid);
        // Style sheets that import or include others read files while they compile.
        xsltSetDefaultSecurityPrefs(p);
        return p;
    }();
    return prefs;
}

// NONET stops network fetches while parsing; NOCDATA turns CDATA sections into plain text nodes.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOCDATA;

struct DocFree {
    void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
};
struct StyleFree {
    void operator()(xsltStylesheetPtr s) const { xsltFreeStylesheet(s); }
};
struct ContextFree {
    void operator()(xsltTransformContextPtr c) const { xsltFreeTransformContext(c); }
};

} // namespace

QByteArray TXsltTransform::apply(const QByteArray& xml, const QString& stylesheetPath)
{
    QFile file(stylesheetPath);
    if (!file.open(QIODevice::ReadOnly))
        throw RazError(QStringLiteral("Unable to open the style sheet %1").arg(stylesheetPath));
    const QByteArray sheet = file.readAll();
    QStringList errors;
    // The error handlers are global to libxml2, so they are set only for this call, and the Reset
    // guard undoes them even when a throw leaves early.
    t_errors = &errors;
    xmlSetGenericErrorFunc(nullptr, collectError);
    xsltSetGenericErrorFunc(nullptr, collectError);
    struct Reset {
        ~Reset()
        {
            xmlSetGenericErrorFunc(nullptr, nullptr);
            xsltSetGenericErrorFunc(nullptr, nullptr);
            t_errors = nullptr;
        }
    } reset;
    // Appends the collected diagnostics, joined by spaces; for example, "does not compile" with
    // messages A and B gives "does not compile: A B".
    const auto fail = [&](const QString& what) {
        return RazError(what + (errors.isEmpty() ? QString() : QStringLiteral(": ") + errors.join(QLatin1Char(' '))));
    };

    xsltSecurityPrefsPtr prefs = policy();
    xmlDocPtr sheetDoc = xmlReadMemory(sheet.constData(), int(sheet.size()), stylesheetPath.toUtf8().constData(), nullptr, kParseOptions);
    if (!sheetDoc)
        throw fail(QStringLiteral("The style sheet %1 is not well-formed XML").arg(stylesheetPath));
    // On success the compiled sheet owns sheetDoc and frees it along with itself, so sheetDoc is
    // freed here only when compiling fails.
    std::unique_ptr<xsltStylesheet, StyleFree> style(xsltParseStylesheetDoc(sheetDoc));
    if (!style) {
        xmlFreeDoc(sheetDoc);
        throw fail(QStringLiteral("The style sheet %1 does not compile").arg(stylesheetPath));
    }
    std::unique_ptr<xmlDoc, DocFree> input(xmlReadMemory(xml.constData(), int(xml.size()), "input.xml", nullptr, kParseOptions));
    if (!input)
        throw fail(QStringLiteral("The translated deal file is not well-formed XML"));
    std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(style.get(), input.get()));
    // Attaching the policy to the context means the run itself is checked against it, not only the
    // compile.
    if (!context || xsltSetCtxtSecurityPrefs(prefs, context.get()) != 0)
        throw fail(QStringLiteral("The style sheet cannot be prepared"));
    xsltSetTransformErrorFunc(context.get(), nullptr, collectError);
    std::unique_ptr<xmlDoc, DocFree> result(
        xsltApplyStylesheetUser(style.get(), input.get(), nullptr, nullptr, nullptr, context.get()));
    // Errors during the run, such as a policy refusal, mark the context state even when a result
    // tree still comes back.
    if (!result || context->state != XSLT_STATE_OK)
        throw fail(QStringLiteral("The style sheet %1 was refused or failed").arg(stylesheetPath));
    xmlChar* text = nullptr;
    int size = 0;
    if (xsltSaveResultToString(&text, &size, result.get(), style.get()) != 0)
        throw fail(QStringLiteral("The style sheet's output cannot be written"));
    // The buffer comes from libxml, so it is copied and then released with xmlFree.
    const QByteArray out(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return out;
}

} // namespace raz
