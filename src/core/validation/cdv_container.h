#pragma once

#include <QPointer>
#include <QString>

namespace raz {

class ICDVTabPage;

// A window region whose fields' state is summarised: the window itself, a
// panel, a page of a tab control. It counts the invalid fields that have a
// control inside it; a tab page shows an image by that count, and hides
// itself with its tab.
class TCDVContainer {
public:
    explicit TCDVContainer(QObject* container);

    QObject* Container() const { return m_container; }
    // The container control's component name.
    QString name() const;
    // The page interface when the container is a tab page; nullptr otherwise.
    ICDVTabPage* tabPage() const;

    int invalidCount() const { return m_invalidCount; }
    // Stores a new count; a tab page with both images set shows
    // InvalidImageIndex while the count is above 0, else ValidImageIndex.
    void setInvalidCount(int count);
    int ValidImageIndex = -1;
    int InvalidImageIndex = -1;

    bool Visible() const { return m_visible; }
    // A tab page with a Tag above 0 is hidden with its tab, keeping the active
    // page when its tab is still visible, else activating the first visible
    // page; any other container is shown or hidden as a control.
    void setVisible(bool visible);

    QString Caption() const;
    void setCaption(const QString& caption);

    // Makes a tab page the active page, brings it to the front and repaints.
    void focusPage();

private:
    QPointer<QObject> m_container;
    int m_invalidCount = -1;
    bool m_visible = true;
};

} // namespace raz
