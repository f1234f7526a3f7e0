#pragma once

#include "gui/app/custom_dialog_form.h"
#include "imaging/scan_settings.h"

#include <optional>

namespace raz {

class TfraScanOptions;

// "Document Image Option": the scanner settings in a window of their own,
// opened from the documents page when the configured scanner is not there.
class TdlgDocImageOption : public TCustomDialogForm {
    Q_OBJECT
public:
    explicit TdlgDocImageOption(QString dataRoot, QWidget* parent = nullptr);
    TfraScanOptions* frame() const { return m_frame; }

    // Shows the window; the settings saved, or nothing when it was closed without saving.
    static std::optional<ScanSettings> run(const QString& dataRoot, QWidget* parent);

private:
    TfraScanOptions* m_frame;
    std::optional<ScanSettings> m_saved;
};

} // namespace raz
