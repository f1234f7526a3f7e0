/*
 * Creates edits, combo boxes and check boxes bound to one data source and owned by one parent
 * widget. Each object name is a prefix plus the field, e.g. combo("IsRental") gives cbIsRental. An
 * edit's tooltip is set only when a hint is given. An editable combo uses cbtEditable, and any
 * other combo uses cbtShowCode.
 */
#include "gui/transactions/bound_fields.h"

#include "gui/controls/cdv_db_check_box.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/controls/cdv_db_edit.h"

namespace raz {

TCDVDBEdit* TBoundFields::edit(const QString& field, const QString& hint) const
{
    auto* e = new TCDVDBEdit(m_parent);
    e->setObjectName(QStringLiteral("edt") + field);
    e->setDataSource(m_source);
    e->setDataField(field);
    if (!hint.isEmpty())
        e->setToolTip(hint);
    return e;
}

TCDVDBComboBox* TBoundFields::combo(const QString& field, bool editable) const
{
    auto* c = new TCDVDBComboBox(m_parent);
    c->setObjectName(QStringLiteral("cb") + field);
    c->setCDVComboType(editable ? TCDVComboType::cbtEditable : TCDVComboType::cbtShowCode);
    c->setDataSource(m_source);
    c->setDataField(field);
    return c;
}

TCDVDBCheckBox* TBoundFields::check(const QString& field, const QString& caption) const
{
    auto* c = new TCDVDBCheckBox(caption, m_parent);
    c->setObjectName(QStringLiteral("chk") + field);
    c->setDataSource(m_source);
    c->setDataField(field);
    return c;
}

} // namespace raz
