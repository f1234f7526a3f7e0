/*
 * Reads and writes fields of the record an entry window shows, and refreshes list windows once
 * that record changes. text() returns an empty string for every case it cannot read, including a
 * RazError thrown while reading the text. set() puts the record into edit mode itself.
 */
#include "gui/transactions/entry_record.h"

#include "app/raz_error.h"
#include "data/dataset.h"
#include "data/field.h"
#include "data/sql_list_model.h"
#include "gui/forms/custom_list_form.h"
#include "gui/forms/sql_grid.h"

#include <QWidget>

namespace raz::entryrecord {

QString text(const TDataSet* t, const QString& column)
{
    if (!t || !t->active() || t->isEmpty())
        return QString();
    const TField* f = t->findField(column);
    if (!f || f->isNull())
        return QString();
    try {
        return f->text().trimmed();
    } catch (const RazError&) {
        return QString();
    }
}

void set(TDataSet* t, const QString& column, const QVariant& v)
{
    if (!t || !t->active())
        return;
    if (!t->inEditMode())
        t->edit();
    TField* f = t->fieldByName(column);
    // An invalid value, or one whose text is empty, clears the field instead of storing an empty
    // string.
    if (!v.isValid() || v.toString().isEmpty())
        f->clear();
    else
        f->setText(v.toString());
}

} // namespace raz::entryrecord

namespace raz::entryrecord {

void refreshLists(QWidget* anyWindow, const char* listClass, const QString& key)
{
    if (!anyWindow)
        return;
    // Searches the whole top-level window, so any widget inside it will do. inherits() takes the
    // qualified class name, such as raz::TfrmInquList.
    for (TCustomListForm* list : anyWindow->window()->findChildren<TCustomListForm*>()) {
        if (!list->inherits(listClass))
            continue;
        list->refreshList();
        // After the refresh, the first row whose key column shows the key is selected; an empty
        // key only refreshes.
        for (int row = 0; !key.isEmpty() && row < list->model().rowCount(); ++row)
            if (list->model().displayText(row, list->keyColumn()) == key) {
                list->grid()->selectRow(row);
                break;
            }
    }
}

} // namespace raz::entryrecord
