/*
 * Builds the links menu: whether each action is visible is decided once, at construction, from
 * whether its setting yields a link, and triggering the action looks the link up again and opens
 * it.
 */
#include "gui/forms/link_menu.h"

#include "app/zazavizavidivav.h"
#include "gui/app/custom_child_form.h"

namespace raz {

TLinkMenu::TLinkMenu(QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("pmLinks"));
    m_stateLink = add(QStringLiteral("miStateLink"), QStringLiteral("Launch State Link"), QStringLiteral("StateLinkURL"));
    m_contact = add(QStringLiteral("miContact"), QStringLiteral("Email M&OX"), QStringLiteral("ContactURL"));
    m_support = add(QStringLiteral("miSupport"), QStringLiteral("MOX Support"), QStringLiteral("SupportURL"));
    m_feeCalc = add(QStringLiteral("miFeeCalc"), QStringLiteral("Calculate Fees"), QStringLiteral("FeeCalcURL"));
}

QString TLinkMenu::url(const QString& name)
{
    // Without the ZAZAVizavidivav object every link is empty, so every action starts hidden.
    return ZAZAVizavidivav::exists() ? app().url(name) : QString();
}

QAction* TLinkMenu::add(const QString& objectName, const QString& caption, const QString& urlName)
{
    QAction* a = addAction(caption);
    a->setObjectName(objectName);
    a->setVisible(!url(urlName).isEmpty());
    // The lambda captures the setting name rather than the link, so the link is read at trigger
    // time.
    connect(a, &QAction::triggered, this, [urlName] { TCustomChildForm::OpenURL(url(urlName)); });
    return a;
}

} // namespace raz
