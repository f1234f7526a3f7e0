#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace raz {

class TCDV;

// Tells the clerk why a field fails instead of only colouring it: the
// field's failure message becomes its tooltip, the main window's status bar
// shows it while the field has the focus, and failures() lists every failing
// field with the control to go to (the entry windows offer it as a menu on
// the record status).
class TFieldExplainer : public QObject {
    Q_OBJECT
public:
    struct Failure {
        QString text;
        QPointer<QWidget> control; // where the clerk keys the field
    };

    // window: the controls looked after are its children.
    explicit TFieldExplainer(QWidget* window);

    void setEngine(TCDV* engine);
    // After a validation: failing controls get their message as tooltip, the
    // others their own hint back.
    void refresh();
    QList<Failure> failures() const;
    // Shows the page(s) holding the control and gives it the focus.
    static void goTo(QWidget* control);

private:
    void focusChanged(QWidget* now);

    QWidget* m_window;
    QPointer<QObject> m_engine; // the TCDV
};

} // namespace raz
