#pragma once

#include "gui/forms/grid_prefs.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace raz {

// "Find" [term] "in" [column]: the search strip above a list grid. The term is
// typed in capitals; every change of the term or of the column is announced.
// The column chooser is enabled by a click into the term box and disabled
// again when the grid takes the focus (disableColumnChooser).
class TSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit TSearchBar(QWidget* parent = nullptr);

    void setColumns(const QList<TGridPrefs::Column>& columns);
    // Chooses the column of a field; false when no column shows it.
    bool setColumnField(const QString& field);
    QString columnField() const;
    QString term() const;
    QLineEdit* termBox() const { return m_term; }
    QComboBox* columnBox() const { return m_column; }
    void disableColumnChooser();

Q_SIGNALS:
    void searchChanged(const QString& field, const QString& term);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void announce();

    QLineEdit* m_term;
    QComboBox* m_column;
    bool m_filling = false;
};

} // namespace raz
