#pragma once

#include "validation/cdv_types.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace raz {

class ICDVInterface;

// One line of the combo-list file: a named list, the database its statement
// runs in, how combo boxes show it, the statement and its one parameter.
struct TQueryParams {
    QString Name;
    QString DatabaseName;
    TCDVComboType ComboType = TCDVComboType::cbtNormal;
    QString SQL;
    QString Param;
};

// One named list of codes and descriptions, loaded from its statement (first
// column the code, second the description, in row order). The combo boxes and
// radio groups bound to it are refreshed whenever it reloads.
class TCDVComboItem {
public:
    explicit TCDVComboItem(TQueryParams params);

    const TQueryParams& params() const { return m_params; }
    const QString& Name() const { return m_params.Name; }
    TCDVComboType ComboType() const { return m_params.ComboType; }
    const QString& SQL() const { return m_params.SQL; }
    const QString& Param() const { return m_params.Param; }
    // A different statement or parameter reloads the list at once.
    void setSQL(const QString& sql);
    void setParam(const QString& param);

    // Runs the statement and refreshes the bound controls. Raises RazError
    // (the list is then empty) when the statement fails.
    void load();

    const QStringList& codes() const { return m_codes; }
    const QStringList& descriptions() const { return m_descriptions; }
    // Position of the first row with this code / description; -1 when none.
    int indexOfCode(const QString& code) const;
    int indexOfDescription(const QString& description) const;
    QString description(const QString& code) const;
    QString code(const QString& description) const;

    // Shows the list in a combo box (codes as items, descriptions, the list's
    // combo type) or a radio group (descriptions as items, codes as values,
    // one column unless the type is cbtNormal, the group's value selected),
    // and remembers the control for later reloads. Other kinds are ignored.
    void bind(ICDVInterface* control);
    int boundCount() const;

private:
    void show(ICDVInterface* control) const;
    void refreshBound();

    TQueryParams m_params;
    QStringList m_codes;
    QStringList m_descriptions;
    QHash<QString, int> m_codeIndex;
    struct Bound {
        ICDVInterface* control;
        QPointer<QObject> object;
    };
    QList<Bound> m_bound;
};

} // namespace raz
