#pragma once

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

class QObject;

namespace raz {

// Which component triggers which action (ActionRegistry), and the one callback
// that executes an action by name (ActionDispatcher, set by the hub).
class ActionRegistry {
public:
    using Dispatcher = std::function<void(const QString& action)>;

    void add(const QString& action, QObject* component);
    // The action a component triggers; empty when it has none.
    QString actionFor(const QObject* component) const;
    // The first live component registered under the action.
    QObject* componentFor(const QString& action) const;

    void setDispatcher(Dispatcher dispatcher) { m_dispatcher = std::move(dispatcher); }
    void clearDispatcher() { m_dispatcher = nullptr; }
    bool hasDispatcher() const { return bool(m_dispatcher); }

    // Every live (action, component) pair, in the order they were added.
    QList<QPair<QString, QObject*>> entries() const;

    // Runs the component's action; false when it has none or no dispatcher is set.
    bool dispatch(const QObject* component);
    bool isDispatching() const { return m_dispatching > 0; }

private:
    QList<QPair<QString, QPointer<QObject>>> m_entries;
    Dispatcher m_dispatcher;
    int m_dispatching = 0;
};

} // namespace raz
