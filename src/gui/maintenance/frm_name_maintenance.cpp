/*
 * Provides the shared base of the lienholder and owner windows: a favourites tool button on the
 * toolbar, a helper that builds the headed edit form, and a delegate that colours favourite rows.
 * Subclasses call editForm once to fill the edit area and paintFavorites after the grid exists.
 * markFavorites writes the Favorite column and refreshes the model that the delegate reads.
 */
#include "gui/maintenance/frm_name_maintenance.h"

#include "data/dataset.h"
#include "data/sql_list_model.h"
#include "gui/forms/sql_grid.h"
#include "validation/cdv.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace raz {

TfrmNameMaintenance::TfrmNameMaintenance(const QString& name, QWidget* parent)
    : TCustomDataEntryForm(name, parent), m_favorites(new QToolButton(this))
{
    setWindowTitle(QStringLiteral("Name Maintenance"));
    m_favorites->setObjectName(QStringLiteral("btnFavorites"));
    m_favorites->setText(QStringLiteral("&Favorites"));
    m_favorites->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_favorites);
    QAction* add = menu->addAction(QStringLiteral("Add"));
    add->setObjectName(QStringLiteral("actFavoriteAdd"));
    QAction* remove = menu->addAction(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("actFavoriteRemove"));
    m_favorites->setMenu(menu);
    // Inserted before the fifth toolbar action, or appended when there are fewer.
    toolBar()->insertWidget(toolBar()->actions().value(4), m_favorites);
    connect(add, &QAction::triggered, this, [this] { guarded([this] { markFavorites(true); }); });
    connect(remove, &QAction::triggered, this, [this] { guarded([this] { markFavorites(false); }); });
}

QFormLayout* TfrmNameMaintenance::editForm(const QString& heading)
{
    auto* layout = new QVBoxLayout(editArea());
    auto* group = new QGroupBox(heading, editArea());
    group->setObjectName(QStringLiteral("grpEdit"));
    auto* form = new QFormLayout(group);
    layout->addWidget(group);
    layout->addStretch();
    return form;
}

namespace {

// Paints the rows whose Favorite is "Y" in the favourites' colour.
class FavoriteRows : public QStyledItemDelegate {
public:
    FavoriteRows(const TSqlListModel& model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Only the background changes; the rest of the style comes from the base delegate.
        if (TfrmNameMaintenance::isFavorite(m_model, index.row()))
            option->backgroundBrush = TfrmNameMaintenance::favoriteColor();
    }

private:
    // Held by reference, so the model must outlive the delegate.
    const TSqlListModel& m_model;
};

} // namespace

bool TfrmNameMaintenance::isFavorite(const TSqlListModel& model, int row)
{
    // Trimmed and upper-cased before the compare: " y " counts, while "YES" and an empty value do
    // not.
    return model.value(row, QStringLiteral("Favorite")).toString().trimmed().toUpper() == QLatin1String("Y");
}

void TfrmNameMaintenance::paintFavorites()
{
    // Each call sets a new delegate parented to the grid.
    grid()->setItemDelegate(new FavoriteRows(model(), grid()));
}

int TfrmNameMaintenance::markFavorites(bool on)
{
    TDataSet* t = table();
    TCDV* e = engine();
    // Returns 0 when there is no open table or no Favorite column.
    if (!t || !t->active() || !t->findField(QStringLiteral("Favorite")))
        return 0;
    postPending();
    QList<qint64> keys;
    // Keys are gathered before any move. With no selection the current record is used, and an
    // empty table gives no keys.
    for (int row : grid()->selectedRowNumbers())
        keys << model().keyAt(row);
    if (keys.isEmpty() && !t->isEmpty())
        keys << t->bookmark();
    int marked = 0;
    for (qint64 key : keys) {
        // A key that can no longer be reached is skipped.
        if (!t->gotoBookmark(key))
            continue;
        // A row whose fields fail is left as it is.
        if (e) {
            e->ValidateRecord();
            // The record is validated first and skipped when GetErrors returns false.
            if (!e->GetErrors())
                continue;
        }
        t->edit();
        // Add writes "Y" and Remove writes an empty string.
        t->fieldByName(QStringLiteral("Favorite"))->setAsString(on ? QStringLiteral("Y") : QString());
        t->post();
        ++marked;
    }
    model().refresh();
    // The count of rows written: three selected with one skipped returns 2.
    return marked;
}

} // namespace raz
