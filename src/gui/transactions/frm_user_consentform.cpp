/*
 * Shows a fixed-width modal dialog with two tick boxes, one authorising the disclosure of personal
 * information to the group behind a special plate and one refusing it, with the consent wording
 * beside each box. The click handler keeps exactly one box ticked once either is clicked, and
 * enables OK only then. Ask runs the dialog and reports the ticked choice, or nothing when it is
 * closed any way but OK. Confirm is the entry point: it checks the registration's plate through
 * LookupCodes, then runs the dialog, or clears a stored answer, and posts the change.
 */
#include "gui/transactions/frm_user_consentform.h"

#include "data/dataset.h"
#include "host/record_fields.h"
#include "maintenance/lookup_codes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace raz {

namespace {

// The indent, in pixels, sets the numbered clauses off from the sentence that introduces them;
// word wrap lets the long wording fit the fixed dialog width.
QLabel* wrapped(const QString& text, QWidget* parent, int indent = 0)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setIndent(indent);
    return label;
}

} // namespace

TfrmUserConsentform::TfrmUserConsentform(QWidget* parent)
    : TCustomDialogForm(parent), m_authorize(new QCheckBox(this)), m_refuse(new QCheckBox(this)),
      m_ok(new QPushButton(QStringLiteral("&OK"), this)), m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmUserConsentform"));
    setWindowTitle(QStringLiteral("User Authorization for Special Plate Group"));
    m_authorize->setObjectName(QStringLiteral("chkAuthorize"));
    m_refuse->setObjectName(QStringLiteral("chkNotAuthorize"));
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* group = new QGroupBox(QStringLiteral("User Consent"), this);
    group->setObjectName(QStringLiteral("gbConsent"));
    auto* grid = new QGridLayout(group);
    // Column 1 holds the wording and takes all spare width, so the tick boxes in column 0 stay
    // narrow.
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_authorize, 0, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->addWidget(wrapped(QStringLiteral(" I hereby authorize the Bureau of Motor Vehicles to disclose my personal information "
                                           "included on this application form to the special group that sponsors the license "
                                           "plate for which I am applying.  I understand that:"),
                            group));
    for (const char* line :
         {"(1)  the special group may contact me with information about its activities but may not use my personal "
          "information primarily for fundraising or solicitation  purposes;",
          "(2)  the bureau will not disclose my personal information to any other person or group; and",
          "(3)  the special group will not disclose my personal information to any other person or group without my "
          "written consent."})
        text->addWidget(wrapped(QString::fromLatin1(line), group, 16));
    grid->addLayout(text, 0, 1);
    // Row 1 stays empty and is at least 8 pixels high, which separates the two choices.
    grid->setRowMinimumHeight(1, 8);
    grid->addWidget(m_refuse, 2, 0, Qt::AlignTop);
    grid->addWidget(wrapped(QStringLiteral(" I do not authorize the Bureau of Motor Vehicles to disclose my personal "
                                           "information included on this application form to the special group that "
                                           "sponsors the license plate for which I am applying."),
                            group),
                    2, 1, Qt::AlignTop);
    // Row 3 takes any extra height, so the text rows keep their natural spacing instead of
    // spreading apart.
    grid->setRowStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    setFixedWidth(560);

    // QCheckBox::clicked fires on user clicks and not on setChecked, so unticking the other box
    // inside the handler does not call the handler again.
    connect(m_authorize, &QCheckBox::clicked, this, [this] { clicked(m_authorize); });
    connect(m_refuse, &QCheckBox::clicked, this, [this] { clicked(m_refuse); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK starts disabled because neither box is ticked yet.
    m_ok->setEnabled(false);
}

void TfrmUserConsentform::clicked(QCheckBox* box)
{
    // The other box always takes the opposite state. Ticking "authorize" unticks "refuse", and
    // unticking "authorize" ticks "refuse", so after any click exactly one box is ticked.
    QCheckBox* other = box == m_authorize ? m_refuse : m_authorize;
    other->setChecked(!box->isChecked());
    m_ok->setEnabled(m_authorize->isChecked() || m_refuse->isChecked());
}

bool TfrmUserConsentform::authorized() const
{
    return m_authorize->isChecked();
}

std::optional<bool> TfrmUserConsentform::Ask()
{
    // Cancel, Escape and closing the window all give nullopt, which is different from an explicit
    // "not authorised".
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return authorized();
}

bool TfrmUserConsentform::Confirm(TDataSet& regt, QWidget* parent)
{
    using namespace recordfields;
    // When the plate needs no consent, a stale answer is cleared, and the record is posted only
    // when there was something to clear.
    if (!LookupCodes::plateTypeNeedsConsent(text(regt, QStringLiteral("PrevVehGrossWeight")))) {
        if (!text(regt, QStringLiteral("Lien2Chg")).isEmpty()) {
            set(regt, QStringLiteral("Lien2Chg"), QString());
            regt.post();
        }
        return true;
    }
    TfrmUserConsentform dialog(parent);
    const std::optional<bool> answer = dialog.Ask();
    // On cancel Lien2Chg is left as it was, and false lets the caller stop the step.
    if (!answer)
        return false;
    set(regt, QStringLiteral("Lien2Chg"), *answer ? QStringLiteral("Y") : QStringLiteral("N"));
    regt.post();
    return true;
}

} // namespace raz
