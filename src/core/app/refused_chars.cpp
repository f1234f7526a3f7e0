/*
 * Keeps refused characters in a 256-bit set. One registration type, shared by every instance, lets
 * "_" and "@" through.
 */
#include "app/refused_chars.h"

namespace raz {

namespace {
QString g_lastRegistrationType;
}

void RefusedChars::add(const QString& chars)
{
    for (QChar ch : chars) {
        // Code points of 256 and above are skipped; the set cannot hold them, and contains() lets
        // them pass.
        if (ch.unicode() < 256)
            m_set.set(ch.unicode());
    }
}

void RefusedChars::remove(const QString& chars)
{
    for (QChar ch : chars) {
        if (ch.unicode() < 256)
            m_set.reset(ch.unicode());
    }
}

bool RefusedChars::refuses(QChar ch, const QString& boxExceptions) const
{
    if (!contains(ch) || boxExceptions.contains(ch))
        return false;
    if (ch == QLatin1Char('_') || ch == QLatin1Char('@')) {
        // Blanks and case are ignored, so " mc " counts as "MC".
        const QString type = g_lastRegistrationType.trimmed().toUpper();
        if (type == QLatin1String("MC") || type == QLatin1String("MU"))
            return false;
    }
    return true;
}

void RefusedChars::setLastRegistrationType(const QString& type)
{
    g_lastRegistrationType = type;
}

QString RefusedChars::lastRegistrationType()
{
    return g_lastRegistrationType;
}

} // namespace raz
