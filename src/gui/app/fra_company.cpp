/*
 * Sets up the company frame from its designed form. Four code boxes force upper case, and the two
 * auto-control check boxes store "True" when ticked. setDataSource binds each data-aware child to
 * the column named by its objectName minus its type prefix.
 */
#include "gui/app/fra_company.h"

#include "ui_fra_company.h"

#include "gui/controls/cdv_data_control.h"

namespace raz {

namespace {

// The column a control shows: its name without the type prefix.
QString columnOf(const QString& controlName)
{
    // Prefixes are tried in order and the first match wins: edtName1 gives Name1, cbCompType gives
    // CompType and chkUseAutoControl gives UseAutoControl. A name with none of these prefixes is
    // used whole.
    for (const char* prefix : {"edt", "cb", "chk"}) {
        const QLatin1String p(prefix);
        if (controlName.startsWith(p))
            return controlName.mid(p.size());
    }
    return controlName;
}

} // namespace

TfraCompany::TfraCompany(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::fraCompany>())
{
    ui->setupUi(this);
    for (TCDVDBEdit* upper : {ui->edtMOXCode, ui->edtDMVCode, ui->edtCompM1, ui->edtCompM2})
        upper->setUpperCase(true);
    ui->chkUseAutoControl->setValueChecked(QStringLiteral("True"));
    ui->chkUseInqAutoControl->setValueChecked(QStringLiteral("True"));
}

TfraCompany::~TfraCompany() = default;

QLineEdit* TfraCompany::nameBox() const
{
    return ui->edtName1;
}

void TfraCompany::setDataSource(TDataSource* source)
{
    // Children are searched at any depth, and only those that are TCDVDataControl get a field and
    // the source. Passing a null source still goes through every control.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (auto* control = dynamic_cast<TCDVDataControl*>(w)) {
            control->setDataField(columnOf(w->objectName()));
            control->setDataSource(source);
        }
    }
}

} // namespace raz
