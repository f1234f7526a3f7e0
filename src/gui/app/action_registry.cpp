/*
 * Keeps (action, component) pairs in the order they were added, holding the components through
 * QPointer so destroyed ones drop out of componentFor and entries. dispatch looks up the
 * component's action and hands its name to the one dispatcher callback, counting nested calls so
 * isDispatching() is true while any dispatch is running.
 */
#include "gui/app/action_registry.h"

#include <QObject>

namespace raz {

void ActionRegistry::add(const QString& action, QObject* component)
{
    m_entries.append({action, component});
}

QString ActionRegistry::actionFor(const QObject* component) const
{
    // The first matching entry wins, so a component registered under two actions reports the
    // earlier one.
    for (const auto& [action, c] : m_entries) {
        if (c == component)
            return action;
    }
    return QString();
}

QObject* ActionRegistry::componentFor(const QString& action) const
{
    for (const auto& [name, c] : m_entries) {
        if (name == action && c)
            return c;
    }
    return nullptr;
}

bool ActionRegistry::dispatch(const QObject* component)
{
    const QString action = actionFor(component);
    if (action.isEmpty() || !m_dispatcher)
        return false;
    ++m_dispatching;
    // The guard decrements the counter when the scope ends, even if the dispatcher throws, so
    // isDispatching() cannot stay stuck at true.
    struct Done {
        int& n;
        ~Done() { --n; }
    } done{m_dispatching};
    m_dispatcher(action);
    return true;
}

QList<QPair<QString, QObject*>> ActionRegistry::entries() const
{
    QList<QPair<QString, QObject*>> out;
    for (const auto& [action, component] : m_entries)
        if (component)
            out.append({action, component.data()});
    return out;
}

} // namespace raz
