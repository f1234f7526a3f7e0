#pragma once

#include "gui/app/custom_dialog_form.h"
#include "transactions/customer_search.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace raz {

// "Name Search": the customers a search at the host found, for the clerk to
// pick one; "Experian Search" for addresses and "Lien Search" for
// lienholders show the columns and boxes that fit them. Installed as the
// chooser of the transaction module's customer search.
class TCustomerSearchDialog : public TCustomDialogForm, public CustomerChooser {
    Q_OBJECT
public:
    explicit TCustomerSearchDialog(QWidget* parent = nullptr);

    // Fills the window for a search's rows (ordered as given).
    void load(Search search, const Criteria& criteria, const QList<Row>& rows, const QStringList& messages);
    // The Owner2 ID of the selected row; -1 when none.
    qint64 selectedId() const;

    // CustomerChooser: shows the window modally.
    qint64 choose(Search search, const Criteria& criteria, const QList<Row>& rows, const QStringList& messages) override;

    QTableWidget* grid() const { return m_grid; }
    QListWidget* messageList() const { return m_messages; }
    QPushButton* selectButton() const { return m_select; }
    QLabel* label(const QString& name) const;
    QLineEdit* box(const QString& name) const;

    // The grid's column titles, in order ("Address Line 2" starts hidden).
    static const QStringList& columnTitles();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* m_grid;
    QListWidget* m_messages;
    QPushButton* m_select;
    QPushButton* m_cancel;
    QLabel *m_lblFid, *m_lblZip, *m_lblType;
    QLineEdit *m_edtFid, *m_edtZip, *m_edtType;
    QList<qint64> m_ids;
};

} // namespace raz
