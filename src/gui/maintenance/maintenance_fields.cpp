/*
 * Builds one form row: a data-bound edit named "edt" plus the column and a buddy label with the
 * caption, and returns the edit.
 */
#include "gui/maintenance/maintenance_fields.h"

#include "gui/controls/cdv_db_edit.h"

#include <QFormLayout>
#include <QLabel>

namespace raz {

TCDVDBEdit* addFieldEdit(QFormLayout* form, TDataSource* source, const QString& caption, const QString& column, int maxLength)
{
    QWidget* parent = form->parentWidget();
    auto* edit = new TCDVDBEdit(parent);
    edit->setObjectName(QStringLiteral("edt") + column);
    QString name = caption;
    // The accessible name is the caption without its mnemonic and colon, e.g. "&ZIP:" gives "ZIP".
    edit->setAccessibleName(name.remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    edit->setDataSource(source);
    edit->setDataField(column);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

} // namespace raz
