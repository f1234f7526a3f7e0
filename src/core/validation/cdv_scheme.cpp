/*
 * Holds the validation scheme shared by the engines: it loads the rule profile from a definition
 * file, picks field and label colours by look, and formats activity lines. setProfileName and
 * setProfile both replace the held profile and emit profileChanged. activityLine passes the stored
 * format and its two texts through delphiFormat, the small formatter at the end of the file.
 */
#include "validation/cdv_scheme.h"

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"

#include <QFileInfo>

namespace raz {

TCDVScheme::TCDVScheme(QObject* parent) : QObject(parent)
{
    // Only labels get maroon as their invalid colour; Colors keeps the TCDVColor default.
    LabelColors.ColorInvalid = wincolor::clMaroon;
}

TCDVScheme::~TCDVScheme() = default;

QString TCDVScheme::definitionFilePath(const QString& name)
{
    // If ZAZAVizavidivav::exists() is false, even a relative name is returned unchanged instead of
    // going through app().shippedFile.
    if (QFileInfo(name).isAbsolute() || !ZAZAVizavidivav::exists())
        return name;
    return app().shippedFile(name);
}

void TCDVScheme::setProfileName(const QString& name)
{
    m_profileName = name;
    // The old error and profile are dropped first, so an empty name leaves no profile and no stale
    // error text.
    m_profileError.clear();
    m_profile.reset();
    if (!name.isEmpty()) {
        try {
            m_profile = std::make_unique<TCDVProfile>(TCDVProfile::fromFile(definitionFilePath(name)));
        } catch (const RazError& e) {
            m_profileError = e.text();
            m_profile = std::make_unique<TCDVProfile>();
        }
    }
    // Emitted on every call, even when the name is the same as before.
    Q_EMIT profileChanged();
}

void TCDVScheme::setProfile(TCDVProfile profile)
{
    m_profileError.clear();
    m_profile = std::make_unique<TCDVProfile>(std::move(profile));
    Q_EMIT profileChanged();
}

QString TCDVScheme::activityLine(const QString& action, const QString& params) const
{
    // With the default format "Act: %-20s =%s", action "Save" is padded with blanks to 20
    // characters, followed by " =" and the params.
    return delphiFormat(m_activityFormat, {action, params});
}

TColor TCDVScheme::colorOf(const TCDVColor& c, Look look)
{
    switch (look) {
    case Look::Invalid:
        return c.ColorInvalid;
    case Look::Disabled:
        return c.ColorDisabled;
    // Valid and Hidden fields both show the editable colour.
    case Look::Valid:
    case Look::Hidden:
        break;
    }
    return c.ColorEditable;
}

bool TCDVScheme::isInvalidColor(const QColor& color, bool label) const
{
    // The compare is done after conversion to QColor, so a system colour matches whatever the
    // current palette maps it to.
    return color == colorFromWindows((label ? LabelColors : Colors).ColorInvalid);
}

QString delphiFormat(const QString& format, const QStringList& args)
{
    QString out;
    int arg = 0;
    const int n = format.size();
    auto invalid = [&]() {
        return RazError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(format));
    };
    // Specifiers use up args in order; arguments left over when the format ends are ignored.
    for (int i = 0; i < n; ++i) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // A lone '%' at the end of the format throws.
        if (++i >= n)
            throw invalid();
        if (format[i] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            continue;
        }
        bool left = false;
        if (format[i] == QLatin1Char('-')) {
            left = true;
            ++i;
        }
        int width = 0;
        while (i < n && format[i].isDigit())
            width = width * 10 + format[i++].digitValue();
        int precision = -1;
        if (i < n && format[i] == QLatin1Char('.')) {
            precision = 0;
            ++i;
            while (i < n && format[i].isDigit())
                precision = precision * 10 + format[i++].digitValue();
        }
        // Throws when the format ends before a conversion letter or when every argument is already
        // used.
        if (i >= n || arg >= args.size())
            throw invalid();
        const QChar kind = format[i].toLower();
        QString value = args[arg++];
        // %d only checks that the text parses as an integer; the text is written as it was given,
        // so "007" stays "007", and any precision is ignored.
        if (kind == QLatin1Char('d')) {
            bool ok = false;
            value.toLongLong(&ok);
            if (!ok)
                throw invalid();
        } else if (kind == QLatin1Char('s')) {
            // For %s, the precision caps the length: "%.2s" with "abc" gives "ab".
            if (precision >= 0)
                value.truncate(precision);
        } else {
            throw invalid();
        }
        // Width pads but never cuts: "%-5s" with "ab" gives "ab   ", while "%3s" with "abcdef"
        // stays "abcdef".
        out += left ? value.leftJustified(width, QLatin1Char(' ')) : value.rightJustified(width, QLatin1Char(' '));
    }
    return out;
}

} // namespace raz
