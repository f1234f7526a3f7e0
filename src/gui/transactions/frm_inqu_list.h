#pragma once

#include "gui/forms/custom_list_form.h"

namespace raz {

// "Inquiry List": the inquiries of the working table or of the archive,
// opened in the inquiry entry window, deleted, and printed once completed.
class TfrmInquList : public TCustomListForm {
    Q_OBJECT
public:
    explicit TfrmInquList(QWidget* parent = nullptr);
    ~TfrmInquList() override;

    // The table documents are printed from in the current view.
    QString sourceTable() const;
    // The references of the selected completed inquiries.
    QStringList completedReferences() const;

    void OpenEntryWindow(const std::optional<QStringList>& pairs) override;
    bool RowReady(int row) const override;
    void DeleteSelected() override;
    void PrintSelected() override;
    void ViewChanged(bool archive) override;
    // Some row selected and none that carries its result into a registration ("V").
    bool PrintEnabled() const override;
    QString PrintUnavailableReason() const override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_viewChosen = false;
};

} // namespace raz
