/*
 * Holds one named code/description list filled by running its query, and pushes it into the combo
 * boxes and radio groups bound to it. Changing the statement or parameter calls load(), which
 * refills the two parallel lists and the code index. It then calls refreshBound(), which drops
 * controls whose object is gone and shows the list again in the rest. bind() shows the list at
 * once and registers the control; look-ups by code use the hash, by description a linear search.
 */
#include "validation/cdv_combo_item.h"

#include "data/query.h"
#include "validation/cdv_interface.h"

namespace raz {

TCDVComboItem::TCDVComboItem(TQueryParams params) : m_params(std::move(params)) {}

void TCDVComboItem::setSQL(const QString& sql)
{
    if (sql == m_params.SQL)
        return;
    m_params.SQL = sql;
    // The new value is stored before reloading, so if the statement fails this setter throws with
    // the new value kept.
    load();
}

void TCDVComboItem::setParam(const QString& param)
{
    if (param == m_params.Param)
        return;
    m_params.Param = param;
    load();
}

void TCDVComboItem::load()
{
    m_codes.clear();
    m_descriptions.clear();
    m_codeIndex.clear();
    TQuery query(m_params.DatabaseName, m_params.SQL);
    // The parameter is applied only when Param is non-empty and the statement names exactly one
    // parameter; otherwise the statement runs without one.
    if (!m_params.Param.isEmpty() && query.paramNames().size() == 1)
        query.setParam(query.paramNames().constFirst(), m_params.Param);
    try {
        query.open();
        const int columns = query.fieldCount();
        while (!query.eof()) {
            // A result with no columns still yields one empty code per row; with one column every
            // description is empty.
            const QString code = columns > 0 ? query.field(0)->asString() : QString();
            m_codes << code;
            m_descriptions << (columns > 1 ? query.field(1)->asString() : QString());
            query.next();
        }
    } catch (...) {
        // On failure the list is left empty, and the bound controls are refreshed to show that
        // before the error propagates.
        m_codes.clear();
        m_descriptions.clear();
        m_codeIndex.clear();
        refreshBound();
        throw;
    }
    // A code returned twice keeps both rows; a look-up finds the first.
    m_codeIndex.clear();
    // Walking backwards lets the earliest row win: codes A,B,A at rows 0,1,2 insert A→2, then B→1,
    // then A→0.
    for (int i = int(m_codes.size()) - 1; i >= 0; --i)
        m_codeIndex.insert(m_codes[i], i);
    refreshBound();
}

int TCDVComboItem::indexOfCode(const QString& code) const
{
    return m_codeIndex.value(code, -1);
}

int TCDVComboItem::indexOfDescription(const QString& description) const
{
    return int(m_descriptions.indexOf(description));
}

QString TCDVComboItem::description(const QString& code) const
{
    const int i = indexOfCode(code);
    return i < 0 ? QString() : m_descriptions.value(i);
}

QString TCDVComboItem::code(const QString& description) const
{
    const int i = indexOfDescription(description);
    return i < 0 ? QString() : m_codes.value(i);
}

void TCDVComboItem::show(ICDVInterface* control) const
{
    // A control that doesn't implement the list interface is ignored even when its kind matches.
    auto* list = dynamic_cast<ICDVListControl*>(control);
    if (!list)
        return;
    if (control->kind() == cdvkind::ComboBox) {
        list->setItems(m_codes);
        list->setDescriptions(m_descriptions);
        list->setComboType(m_params.ComboType);
    } else if (control->kind() == cdvkind::RadioGroup) {
        list->setItems(m_descriptions);
        list->setValues(m_codes);
        // A normal type puts every button in its own column, so 5 rows give 5 columns; any other
        // type stacks them in one column.
        list->setColumns(m_params.ComboType != TCDVComboType::cbtNormal ? 1 : int(m_codes.size()));
        // The selection follows the group's current value, looked up as a code; an unknown value
        // gives index -1.
        list->setItemIndex(indexOfCode(list->currentValue()));
    }
}

void TCDVComboItem::bind(ICDVInterface* control)
{
    if (!control || (control->kind() != cdvkind::ComboBox && control->kind() != cdvkind::RadioGroup))
        return;
    // The list is shown even when the control is already bound, so binding again also refreshes
    // it.
    show(control);
    // An entry for the same interface whose object has died doesn't match, so the control is
    // registered again.
    for (const Bound& b : m_bound)
        if (b.control == control && b.object)
            return;
    m_bound.append({control, control->control()});
}

int TCDVComboItem::boundCount() const
{
    int n = 0;
    for (const Bound& b : m_bound)
        n += b.object ? 1 : 0;
    return n;
}

void TCDVComboItem::refreshBound()
{
    // Entries whose QObject was destroyed are pruned only here; boundCount() skips them in
    // between.
    m_bound.removeIf([](const Bound& b) { return b.object.isNull(); });
    for (const Bound& b : m_bound)
        show(b.control);
}

} // namespace raz
