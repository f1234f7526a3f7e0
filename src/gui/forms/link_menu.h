#pragma once

#include <QMenu>

namespace raz {

// The links drop-down of the working windows: "Launch State Link", "Email
// M&OX", "MOX Support" and "Calculate Fees", each shown only when its link is
// set in the project settings, each opening its link in the browser.
class TLinkMenu : public QMenu {
    Q_OBJECT
public:
    explicit TLinkMenu(QWidget* parent = nullptr);

    QAction* stateLink() const { return m_stateLink; }
    QAction* contact() const { return m_contact; }
    QAction* support() const { return m_support; }
    QAction* feeCalc() const { return m_feeCalc; }

    // The link of a project setting name ("StateLinkURL", ...); empty without an application object.
    static QString url(const QString& name);

private:
    QAction* add(const QString& objectName, const QString& caption, const QString& urlName);

    QAction* m_stateLink;
    QAction* m_contact;
    QAction* m_support;
    QAction* m_feeCalc;
};

} // namespace raz
