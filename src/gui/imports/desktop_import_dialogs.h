#pragma once

#include "imports/import_dialogs.h"

class QWidget;

namespace raz {

// The import run's windows in the desktop: the open-file dialog, the
// "Import Registration" dialog and the "Direct Import Request" window.
class TDesktopImportDialogs : public ImportDialogs {
public:
    explicit TDesktopImportDialogs(QWidget* parent) : m_parent(parent) {}
    QStringList pickFiles(const QString& folder, const QString& extension) override;
    void selectDeals(TDealSelection& selection) override;
    bool directRequest(const QString& searchField, const std::function<void(const TDirectImportRequest&)>& fetch) override;

private:
    QWidget* m_parent;
};

} // namespace raz
