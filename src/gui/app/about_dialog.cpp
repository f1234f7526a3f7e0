/*
 * Builds the about window or the start-up splash from the generated UI, filling the caption,
 * product title, version and notice from the application object. When PoweredBy.txt opens from the
 * program's folder, its text fills a memo that a timer scrolls one step every 80 ms; otherwise the
 * memo is hidden. For the splash, closeWhenShown polls every 100 ms and closes the splash once the
 * watched window is visible or gone, or another modal dialog is active.
 */
#include "gui/app/about_dialog.h"

#include "ui_about_dialog.h"

#include "app/zazavizavidivav.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace raz {

TAboutDialog::TAboutDialog(Mode mode, QWidget* parent) : TCustomDialogForm(parent), ui(std::make_unique<Ui::dlgAbout>())
{
    ui->setupUi(this);
    const auto& a = app();
    const auto& p = a.project();
    const QString word = mode == Mode::About ? QStringLiteral("About") : QStringLiteral("Loading");
    setObjectName(mode == Mode::About ? QStringLiteral("dlgAbout") : QStringLiteral("dlgSplash"));
    setWindowTitle(word + QLatin1Char(' ') + p.StateName + QLatin1Char(' ') + p.ProductName);
    ui->imgLogo->setPixmap(QIcon::fromTheme(QStringLiteral("x-office-document")).pixmap(64, 64));
    QFont big = ui->lblProduct->font();
    // The product title is drawn bold at 1.6 times the label's normal point size.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    ui->lblProduct->setFont(big);
    ui->lblProduct->setText(a.stateCodeProductTitle());
    ui->lblVersion->setText(a.VersionCaption());
    ui->lblNotice->setText(a.AboutNotice());
    ui->lblNotice->setOpenExternalLinks(true);
    // Only the about mode has an OK button; the splash is closed by closeWhenShown instead.
    ui->btnOK->setVisible(mode == Mode::About);
    connect(ui->btnOK, &QDialogButtonBox::accepted, this, &QDialog::accept);

    QFile powered(a.ExePath() + QStringLiteral("PoweredBy.txt"));
    if (powered.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ui->memPoweredBy->setPlainText(QString::fromUtf8(powered.readAll()));
        m_scroll.setInterval(80);
        connect(&m_scroll, &QTimer::timeout, this, &TAboutDialog::scroll);
        m_scroll.start();
    } else {
        ui->memPoweredBy->hide();
    }
    if (mode == Mode::Splash)
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
}

TAboutDialog::~TAboutDialog() = default;

void TAboutDialog::scroll()
{
    QScrollBar* bar = ui->memPoweredBy->verticalScrollBar();
    // Advances one step per tick and wraps, e.g. at value 120 with maximum 120 the next tick jumps
    // back to 0.
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
}

void TAboutDialog::closeWhenShown(QWidget* window)
{
    // Held as a QPointer so that if the window is destroyed before it shows, the check sees null
    // and closes the splash instead of touching a dead widget.
    QPointer<QWidget> w = window;
    m_closer.setInterval(100);
    connect(&m_closer, &QTimer::timeout, this, [this, w] {
        // The main window shows, or a dialog of the start-up (the login) comes first.
        if (!w || w->isVisible() || (QApplication::activeModalWidget() && QApplication::activeModalWidget() != this)) {
            m_closer.stop();
            close();
        }
    });
    m_closer.start();
}

} // namespace raz
