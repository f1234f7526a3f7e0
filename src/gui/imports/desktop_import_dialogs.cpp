/*
 * Opens the import run's desktop windows as modal dialogs over the given parent and passes their
 * results back to the import code.
 */
#include "gui/imports/desktop_import_dialogs.h"

#include "gui/imports/dlg_import_registration.h"
#include "gui/imports/frm_direct_import_request.h"

#include <QFileDialog>

namespace raz {

QStringList TDesktopImportDialogs::pickFiles(const QString& folder, const QString& extension)
{
    // With an empty extension there is no filter. With "pdf", the filter is "*.pdf (*.pdf)".
    QFileDialog dialog(m_parent, QStringLiteral("Select a file to import"), folder,
                       extension.isEmpty() ? QString() : QStringLiteral("*.%1 (*.%1)").arg(extension));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(extension);
    // A cancelled dialog gives an empty list.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

void TDesktopImportDialogs::selectDeals(TDealSelection& selection)
{
    TdlgImportRegistration dialog(selection, m_parent);
    dialog.exec();
}

bool TDesktopImportDialogs::directRequest(const QString& searchField, const std::function<void(const TDirectImportRequest&)>& fetch)
{
    TfrmDirectImportRequest window(searchField, fetch, m_parent);
    // True only when the request window was accepted.
    return window.exec() == QDialog::Accepted;
}

} // namespace raz
