/*
 * Helpers shared by the transaction list windows: one hides two link-menu entries, one installs a
 * decrypting reader for the table's encrypted columns on the list's model, and one writes a
 * default column layout into the user preferences file only when the window's section is still
 * empty.
 */
#include "gui/transactions/transaction_list_setup.h"

#include "app/mox_ini_file.h"
#include "app/zazavizavidivav.h"
#include "data/cdv_enc_base.h"
#include "data/sql_list_model.h"
#include "gui/forms/custom_list_form.h"
#include "gui/forms/link_menu.h"
#include "validation/cdv_table.h"

#include <QPointer>

namespace raz::transactionlist {

void hideUnusedLinks(TCustomListForm& list)
{
    list.linkMenu()->support()->setVisible(false);
    list.linkMenu()->feeCalc()->setVisible(false);
}

void showDecrypted(TCustomListForm& list, const TCDVTable* table)
{
    // Nothing is installed without a table, an encryption base and at least one encrypted field.
    if (!table || !table->EncBase() || table->EncryptFields().isEmpty())
        return;
    QPointer<TCDVEncBase> enc = table->EncBase();
    // The reader captures the base through a QPointer, so once that base is gone it returns the
    // stored text unchanged instead of calling through a dangling pointer.
    list.model().setEncryptedColumns(table->EncryptFields(), [enc](const QString& stored) {
        return enc ? enc->readText(stored) : stored;
    });
}

void ensureLayout(const QString& section, const QList<TGridPrefs::Column>& columns, const QString& sortField)
{
    if (!ZAZAVizavidivav::exists())
        return;
    auto ini = app().namedIni(QStringLiteral("userprefs.ini"));
    // An existing layout is never overwritten, so whatever columns and sort the station already
    // saved survive.
    if (!TGridPrefs::read(*ini, section).isEmpty())
        return;
    TGridPrefs::Layout layout;
    layout.columns = columns;
    layout.sortField = sortField;
    TGridPrefs::write(*ini, section, TGridPrefs::format(layout));
}

} // namespace raz::transactionlist
