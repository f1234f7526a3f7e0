#pragma once

#include <QString>

namespace raz {

// Gives a new widget its object name (what tests and the accessibility tree
// find it by) and, when given, its accessible name; returns it.
template <class W>
W* named(W* widget, const char* name, const QString& accessible = QString())
{
    widget->setObjectName(QString::fromLatin1(name));
    if (!accessible.isEmpty())
        widget->setAccessibleName(accessible);
    return widget;
}

} // namespace raz
