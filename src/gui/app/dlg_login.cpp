/*
 * Runs the login dialog's form: it colours the user and password boxes by their rules and enables
 * Logon only while all three entries pass. It also tracks Caps Lock from keys typed in the
 * password box. The event filter updates a file-wide flag, and a queued checkCapsLock then shows
 * or hides the balloon once focus has settled. done() blocks an accept while Logon is disabled, so
 * Enter can't bypass the rules.
 */
#include "gui/app/dlg_login.h"

#include "ui_dlg_login.h"

#include "app/login_view.h"
#include "gui/app/balloon_hint.h"

#include <QTimer>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>

namespace raz {

namespace {
// Shared by every dialog instance and kept between them, so a state learned in one login carries
// to the next; setCapsLockOn lets callers seed it.
bool g_capsLock = false;

const QString CapsTitle = QStringLiteral("Caps Lock is On");
const QString CapsText = QStringLiteral(
    "Having Caps Lock on may cause you to enter\ryour password incorrectly.\r\rYou should press Caps Lock to turn it "
    "off before\rentering your password.");

void paint(QLineEdit* box, bool failing)
{
    QPalette pal = box->palette();
    // A passing box gets the style's standard base colour back rather than a remembered one, so
    // repainting after a failure always restores it.
    pal.setColor(QPalette::Base, failing ? TdlgLogin::failColor() : box->style()->standardPalette().color(QPalette::Base));
    box->setPalette(pal);
}
} // namespace

QColor TdlgLogin::failColor()
{
    // Splits the blue-green-red value byte by byte: the low byte is red, the next is green, the
    // third is blue.
    return QColor(int(FailColorBGR & 0xFF), int((FailColorBGR >> 8) & 0xFF), int((FailColorBGR >> 16) & 0xFF));
}

TdlgLogin::TdlgLogin(QWidget* parent) : TCustomDialogForm(parent), ui(std::make_unique<Ui::dlgLogin>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("dlgLogin"));
    // The login refuses both taboo sets in every box.
    refuseConditionalTaboo();
    ui->imgKeys->setPixmap(QIcon::fromTheme(QStringLiteral("dialog-password")).pixmap(48, 48));
    // The password shows as "X".
    ui->edtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 88;"));
    ui->lblSetupComm->hide();
    m_balloon = new TBalloonHint(this);
    m_balloon->hide();

    // Upper-cases as the user types while keeping the cursor where it was. textEdited fires only
    // for user edits, so the setText here does not retrigger it.
    connect(ui->edtUserID, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int pos = ui->edtUserID->cursorPosition();
        ui->edtUserID->setText(text.toUpper());
        ui->edtUserID->setCursorPosition(pos);
    });
    connect(ui->edtUserID, &QLineEdit::textChanged, this, &TdlgLogin::updateState);
    connect(ui->edtPassword, &QLineEdit::textChanged, this, &TdlgLogin::updateState);
    connect(ui->cbCMF, &QComboBox::currentTextChanged, this, &TdlgLogin::updateState);
    connect(ui->btnLogon, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->lblSetupComm, &THoverLink::clicked, this, &TdlgLogin::setupCommunicationClicked);
    connect(ui->lblResetEmail, &THoverLink::clicked, this, [this] { Q_EMIT resetPasswordClicked(QStringLiteral("A")); });
    connect(ui->lblResetPIN, &THoverLink::clicked, this, [this] { Q_EMIT resetPasswordClicked(QStringLiteral("P")); });
    ui->edtPassword->installEventFilter(this);
    // Starts with the free-text CMF box until a caller supplies companies.
    setCompanies({}, -1);
    updateState();
}

TdlgLogin::~TdlgLogin() = default;

bool TdlgLogin::logonEnabled() const
{
    return ui->btnLogon->isEnabled();
}

void TdlgLogin::showEvent(QShowEvent* event)
{
    TCustomDialogForm::showEvent(event);
    // The first window of the day takes the keyboard even when the splash
    // that had it has just gone and the window manager gave focus to nobody.
    QTimer::singleShot(0, this, [this] {
        raise();
        activateWindow();
    });
}

void TdlgLogin::setCompanies(const QStringList& names, int selected)
{
    ui->cbCMF->clear();
    if (names.isEmpty()) {
        ui->cbCMF->setEditable(true);
        ui->cbCMF->lineEdit()->setMaxLength(30);
        ui->lblCMF->setText(QStringLiteral("CMF"));
    } else {
        ui->cbCMF->setEditable(false);
        ui->cbCMF->addItems(names);
        // An out-of-range index, such as -1, selects the first company.
        ui->cbCMF->setCurrentIndex(selected >= 0 && selected < names.size() ? selected : 0);
        ui->lblCMF->setText(QStringLiteral("Name"));
    }
    updateState();
}

QString TdlgLogin::companyText() const
{
    return ui->cbCMF->currentText();
}

void TdlgLogin::setSetupLinkVisible(bool visible)
{
    ui->lblSetupComm->setVisible(visible);
}

bool TdlgLogin::capsLockOn()
{
    return g_capsLock;
}

void TdlgLogin::setCapsLockOn(bool on)
{
    g_capsLock = on;
}

void TdlgLogin::updateState()
{
    const bool userOk = TLoginView::userOk(ui->edtUserID->text());
    const bool passwordOk = TLoginView::passwordOk(ui->edtPassword->text());
    paint(ui->edtUserID, !userOk);
    paint(ui->edtPassword, !passwordOk);
    ui->btnLogon->setEnabled(userOk && passwordOk && TLoginView::companyOk(companyText()));
}

void TdlgLogin::done(int result)
{
    // Only Cancel, or Logon while it is enabled, closes the dialog.
    if (result == QDialog::Accepted && !logonEnabled())
        return;
    m_balloon->hide();
    TCustomDialogForm::done(result);
}

void TdlgLogin::checkCapsLock()
{
    // Checked only after events have been processed, so hasFocus reflects where the focus ended
    // up.
    if (ui->edtPassword->hasFocus() && g_capsLock)
        m_balloon->showBelow(ui->edtPassword, CapsTitle, CapsText);
    else
        m_balloon->hide();
}

bool TdlgLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->edtPassword) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (key->key() == Qt::Key_CapsLock) {
                g_capsLock = !g_capsLock;
            } else if (text.size() == 1 && text.at(0).isLetter() && text.at(0).toUpper() != text.at(0).toLower()) {
                // An upper-case letter without Shift (or lower case with it) means Caps Lock.
                const bool shift = key->modifiers() & Qt::ShiftModifier;
                g_capsLock = text.at(0).isUpper() != shift;
            }
            break;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::KeyRelease:
            // After the focus has moved.
            QMetaObject::invokeMethod(this, &TdlgLogin::checkCapsLock, Qt::QueuedConnection);
            break;
        default: break;
        }
    }
    // The base filter still sees every event, so typing is never swallowed here.
    return TCustomDialogForm::eventFilter(watched, event);
}

} // namespace raz
