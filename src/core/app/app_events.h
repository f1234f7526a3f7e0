#pragma once

#include <QObject>

namespace raz {

// The program's own notifications between windows, as signals of one
// application-wide object.
class TAppEvents : public QObject {
    Q_OBJECT
public:
    static TAppEvents& instance();

Q_SIGNALS:
    // A list imported deals: count records were added.
    void importAdded(int count);
    // The tray asks every list window to run its import now.
    void importRequested();
    // A sign-on completed (at start-up or after a change of user or company).
    void signOnCompleted();

private:
    TAppEvents() = default;
};

} // namespace raz
