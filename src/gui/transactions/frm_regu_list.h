#pragma once

#include "gui/forms/custom_list_form.h"

class QActionGroup;
class QMenu;
class QRadioButton;

namespace raz {

// "Title and Registration": the registrations of the working table or of the
// archive, opened in the registration entry window, deleted while the host
// has not completed them, printed and imported.
class TfrmReguList : public TCustomListForm {
    Q_OBJECT
public:
    explicit TfrmReguList(QWidget* parent = nullptr);
    ~TfrmReguList() override;

    // The status filter: 0 "ALL", 1 "Incomplete", 2 "Complete".
    enum Filter { All = 0, Incomplete = 1, Complete = 2 };
    void setFilter(int filter);
    int filter() const { return m_filter; }
    static QString filterExpression(int filter);
    QWidget* filterGroup() const;

    QMenu* printMenu() const { return m_printMenu; }
    // The document menu's entry for a code (38 is the hidden certificate).
    QAction* printItem(int code) const;
    // Prints a document for the selected rows that are due it.
    void printDocuments(int code);
    // The control numbers of the selected rows a document is printed for.
    QStringList documentControls(int code) const;
    // The table documents are printed from in the current view.
    QString sourceTable() const;
    // Enables each document of the menu that can print for the selection;
    // the others say why in their tooltips.
    void updatePrintItems();

    void OpenEntryWindow(const std::optional<QStringList>& pairs) override;
    bool RowReady(int row) const override;
    void DeleteSelected() override;
    void PrintSelected() override;
    void ImportRun() override;
    void ViewChanged(bool archive) override;

private:
    QString baseWithoutFilter() const;
    QString currentControl() const;

    int m_filter = All;
    QString m_base;
    QList<QRadioButton*> m_filterButtons;
    QMenu* m_printMenu;
};

} // namespace raz
