/*
 * Builds one editor for each settable option a scanner reports and returns only the options the
 * user changed. run opens the device and applies the values planned from the station's settings,
 * so the window opens on those values. Each row keeps the option, the value read when the window
 * was built and a closure that reads its editor; changed() compares the two.
 */
#include "gui/imaging/dlg_scanner_options.h"

#include "imaging/sane_scanner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace raz {

namespace {
// The suffix shown after an option's numbers; an option without a unit gets none.
QString unitSuffix(SaneOptionInfo::Unit unit)
{
    switch (unit) {
    case SaneOptionInfo::Unit::Mm: return QStringLiteral(" mm");
    case SaneOptionInfo::Unit::Dpi: return QStringLiteral(" dpi");
    case SaneOptionInfo::Unit::Percent: return QStringLiteral(" %");
    case SaneOptionInfo::Unit::Bit: return QStringLiteral(" bit");
    case SaneOptionInfo::Unit::Pixel: return QStringLiteral(" px");
    case SaneOptionInfo::Unit::Microsecond: return QStringLiteral(" µs");
    case SaneOptionInfo::Unit::None: break;
    }
    return {};
}
} // namespace

TdlgScannerOptions::TdlgScannerOptions(const TSaneScanner& scanner, QWidget* parent) : TCustomDialogForm(parent)
{
    setObjectName(QStringLiteral("dlgScannerOptions"));
    setWindowTitle(QStringLiteral("Scanner Options"));
    auto* body = new QWidget;
    auto* form = new QFormLayout(body);
    for (const SaneOptionInfo& o : scanner.options()) {
        // Inactive, read-only and unnamed options, buttons and group headings get no row.
        if (!o.active || !o.settable || o.name.isEmpty() || o.type == SaneOptionInfo::Type::Button
            || o.type == SaneOptionInfo::Type::Group)
            continue;
        const QVariant current = scanner.value(o.name);
        const QString title = o.title.isEmpty() ? o.name : o.title;
        // The value read now is kept as the initial one, so changed() can tell an edit from the
        // device's own value.
        Row row{o, current, {}};
        QWidget* editor = nullptr;
        if (o.type == SaneOptionInfo::Type::Bool) {
            auto* box = new QCheckBox(body);
            box->setChecked(current.toBool());
            row.value = [box] { return QVariant(box->isChecked()); };
            editor = box;
        } else if (o.constraint == SaneOptionInfo::Constraint::StringList) {
            auto* combo = new QComboBox(body);
            combo->addItems(o.strings);
            // A current value that is not among the strings leaves the first string selected.
            combo->setCurrentText(current.toString());
            row.value = [combo] { return QVariant(combo->currentText()); };
            editor = combo;
        } else if (o.constraint == SaneOptionInfo::Constraint::WordList) {
            auto* combo = new QComboBox(body);
            for (double w : o.words)
                combo->addItem(QString::number(w) + unitSuffix(o.unit), w);
            // The words are the items' data; a current value not in the list gives -1 from
            // findData, so the first word is shown.
            combo->setCurrentIndex(qMax(0, combo->findData(current.toDouble())));
            row.value = [combo] { return combo->currentData(); };
            editor = combo;
        } else if (o.type == SaneOptionInfo::Type::Int || o.type == SaneOptionInfo::Type::Fixed) {
            auto* spin = new QDoubleSpinBox(body);
            // Fixed options get one decimal and Int options none; without a range constraint the
            // box allows -1,000,000 to 1,000,000.
            spin->setDecimals(o.type == SaneOptionInfo::Type::Fixed ? 1 : 0);
            if (o.constraint == SaneOptionInfo::Constraint::Range)
                spin->setRange(o.min, o.max);
            else
                spin->setRange(-1e6, 1e6);
            spin->setSuffix(unitSuffix(o.unit));
            spin->setValue(current.toDouble());
            row.value = [spin] { return QVariant(spin->value()); };
            editor = spin;
        } else {
            continue; // free text options are left as the device has them
        }
        // The option's name identifies the editor and appears as its tooltip, while the label uses
        // the title, or the name when the title is empty.
        editor->setObjectName(QStringLiteral("opt_") + o.name);
        editor->setAccessibleName(title);
        editor->setToolTip(o.name);
        form->addRow(title + QLatin1Char(':'), editor);
        m_rows.append(std::move(row));
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Scan"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(520, 480);
}

QList<SaneOptionValue> TdlgScannerOptions::changed() const
{
    QList<SaneOptionValue> out;
    for (const Row& r : m_rows) {
        const QVariant now = r.value();
        // Booleans and string lists compare as text; numbers compare fuzzily, shifted by 1 so that
        // a value of 0 still counts as equal to 0.
        const bool same = r.option.type == SaneOptionInfo::Type::Bool || r.option.constraint == SaneOptionInfo::Constraint::StringList
            ? now.toString() == r.initial.toString()
            : qFuzzyCompare(1.0 + now.toDouble(), 1.0 + r.initial.toDouble());
        if (!same)
            out.append({r.option.name, now});
    }
    return out;
}

std::optional<QList<SaneOptionValue>> TdlgScannerOptions::run(const QString& device, const ScanSettings& settings,
                                                               QWidget* parent)
{
    TSaneScanner scanner;
    scanner.open(device);
    // The planned values are set on the device first, so the rows start from the settings' own
    // values and changed() reports only what the user altered for this scan.
    scanner.apply(SanePlan::make(settings, scanner.options()).values);
    TdlgScannerOptions dialog(scanner, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.changed();
}

} // namespace raz
