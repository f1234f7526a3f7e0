/*
 * Wraps the scan-options frame in a window of its own that closes as soon as the frame saves,
 * keeping the saved settings for run to return. Close only rejects, so run then gives nothing.
 */
#include "gui/imaging/dlg_doc_image_option.h"

#include "gui/imaging/fra_scan_options.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

TdlgDocImageOption::TdlgDocImageOption(QString dataRoot, QWidget* parent)
    : TCustomDialogForm(parent), m_frame(new TfraScanOptions(std::move(dataRoot), this, true))
{
    setObjectName(QStringLiteral("dlgDocImageOption"));
    setWindowTitle(QStringLiteral("Document Image Option"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->setObjectName(QStringLiteral("btnsDocImageOption"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_frame);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Saving the settings is what this window is for: it closes with them.
    connect(m_frame, &TfraScanOptions::saved, this, [this](const ScanSettings& s) {
        // Stored before accept() so that run can read it once exec returns.
        m_saved = s;
        accept();
    });
}

std::optional<ScanSettings> TdlgDocImageOption::run(const QString& dataRoot, QWidget* parent)
{
    TdlgDocImageOption dialog(dataRoot, parent);
    // The result of exec is not needed: m_saved is set only by a save.
    dialog.exec();
    return dialog.m_saved;
}

} // namespace raz
