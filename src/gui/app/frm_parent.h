#pragma once

#include <QMainWindow>

class QMdiArea;

namespace raz {

// The main window: a multiple-document area with the navigation pane beside it.
class TfrmParent : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmParent(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

} // namespace raz
