#pragma once

#include "gui/app/custom_dialog_form.h"
#include "imaging/sane_option_plan.h"

#include <QList>
#include <functional>
#include <optional>

namespace raz {

class TSaneScanner;

// "Scanner Options": the device's own options (what a scanner's dialog would
// offer), shown before a scan when the settings ask for the scanner dialog
// ("SHOWSCANNERDIALOG"). It opens with the values the station's settings give;
// Scan takes the values changed here for this scan.
class TdlgScannerOptions : public TCustomDialogForm {
    Q_OBJECT
public:
    // scanner: open, with the settings' values set.
    TdlgScannerOptions(const TSaneScanner& scanner, QWidget* parent = nullptr);

    // The options whose value was changed.
    QList<SaneOptionValue> changed() const;

    // Opens the device, sets the settings' values, shows the window: the
    // values changed, or nothing when the user cancelled. Throws RazError when
    // the device cannot be opened.
    static std::optional<QList<SaneOptionValue>> run(const QString& device, const ScanSettings& settings, QWidget* parent);

private:
    struct Row {
        SaneOptionInfo option;
        QVariant initial;
        std::function<QVariant()> value;
    };
    QList<Row> m_rows;
};

} // namespace raz
