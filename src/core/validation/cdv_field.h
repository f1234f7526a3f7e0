#pragma once

#include "validation/cdv_ctrl_list.h"
#include "validation/cdv_types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace raz {

class TCDV;

// The engine's record of one field of its dataset: state, bound controls,
// the rules and maps registered on it, range and length bounds, and the
// outcome of its last validation.
class TCDVField {
public:
    struct Registration {
        QString name;
        QStringList params;
    };
    struct Status {
        QString name;
        QString value; // "TRUE": the check failed; "FALSE": it passed
    };

    TCDVField(TCDV* engine, QString name, int index) : fieldName(std::move(name)), fieldIndex(index), engine(engine) {}

    QString fieldName;
    int fieldIndex = -1; // cached position in the dataset
    TCDVCtrlList controls;
    bool changed = false;
    bool valid = true;
    bool readOnly = false;
    TCDV* engine = nullptr;
    QString minimum, maximum; // range bounds as text; empty: none
    int minLength = 0, maxLength = 0;
    QString message;
    std::optional<QString> pendingValue; // a value a control reports before it reaches the dataset

    TCDVFieldState state() const { return m_state; }
    // Sets the state; a change marks the field for repainting.
    void setState(TCDVFieldState state);

    // Rules registered on the field, in registration order (names without regard to case).
    const QList<Registration>& actions() const { return m_actions; }
    const QList<Status>& statuses() const { return m_statuses; }
    int actionIndex(const QString& name) const;
    // Stores a rule unless one of that name is there (the first keeps its parameters).
    bool registerAction(const QString& name, const QStringList& params);
    void setStatus(const QString& name, bool failed);
    // Removes a rule and its status.
    void unregisterAction(const QString& name);
    // True when a stored check failed.
    bool checkFailed() const;

    // Maps whose key this field takes part in, in storage order.
    const QList<Registration>& maps() const { return m_maps; }
    bool addMap(const QString& name, const QStringList& specs);
    void removeMap(const QString& name);
    void removeMapsExcept(const QStringList& keep);

private:
    TCDVFieldState m_state = TCDVFieldState::optional;
    QList<Registration> m_actions;
    QList<Status> m_statuses;
    QList<Registration> m_maps;
};

} // namespace raz
