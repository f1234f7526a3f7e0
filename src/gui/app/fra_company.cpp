#include "gui/app/fra_company.h"

#include "ui_fra_company.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace raz {

namespace {
const char* const Columns[] = {"Name1", "MOXCode", "Address1", "City",       "State",      "ZIP",      "County",
                               "Phone", "PhoneFax", "Contact",  "DMVLicense", "DMVCode", "MaxPrice", "CompM1", "CompM2"};
}

TfraCompany::TfraCompany(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::fraCompany>())
{
    ui->setupUi(this);
    connect(ui->chkUseAutoControl, &QCheckBox::toggled, ui->edtCompM1, &QWidget::setEnabled);
    connect(ui->chkUseInqAutoControl, &QCheckBox::toggled, ui->edtCompM2, &QWidget::setEnabled);
    ui->edtCompM1->setEnabled(false);
    ui->edtCompM2->setEnabled(false);
    connect(ui->edtMOXCode, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = ui->edtMOXCode->cursorPosition();
        ui->edtMOXCode->setText(t.toUpper());
        ui->edtMOXCode->setCursorPosition(pos);
    });
}

TfraCompany::~TfraCompany() = default;

QLineEdit* TfraCompany::nameBox() const
{
    return ui->edtName1;
}

QMap<QString, QString> TfraCompany::values() const
{
    QMap<QString, QString> out;
    for (const char* c : Columns) {
        const QString column = QString::fromLatin1(c);
        if (auto* box = findChild<QLineEdit*>(QStringLiteral("edt") + column))
            out.insert(column, box->text().trimmed());
    }
    out.insert(QStringLiteral("CompType"), ui->cbCompType->currentData().toString());
    out.insert(QStringLiteral("UseAutoControl"), ui->chkUseAutoControl->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    out.insert(QStringLiteral("UseInqAutoControl"),
               ui->chkUseInqAutoControl->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return out;
}

void TfraCompany::setValues(const QMap<QString, QString>& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (auto* box = findChild<QLineEdit*>(QStringLiteral("edt") + it.key()))
            box->setText(it.value());
    }
    if (values.contains(QStringLiteral("CompType")))
        ui->cbCompType->setCurrentIndex(qMax(0, ui->cbCompType->findData(values.value(QStringLiteral("CompType")))));
    ui->chkUseAutoControl->setChecked(values.value(QStringLiteral("UseAutoControl")) == QLatin1String("1"));
    ui->chkUseInqAutoControl->setChecked(values.value(QStringLiteral("UseInqAutoControl")) == QLatin1String("1"));
}

void TfraCompany::setTypes(const QStringList& types)
{
    ui->cbCompType->clear();
    for (const QString& pair : types) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        ui->cbCompType->addItem(pair.mid(eq + 1), pair.left(eq));
    }
}

} // namespace raz
