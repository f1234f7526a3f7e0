#pragma once

#include "gui/app/custom_dialog_form.h"

#include <QTimer>
#include <memory>

namespace Ui {
class dlgAbout;
}

namespace raz {

// The about window, and the splash at start-up (captioned "Loading", no OK
// button, shown without waiting and closed from a timer once the main window
// shows). The lines of "PoweredBy.txt" beside the program scroll by.
class TAboutDialog : public TCustomDialogForm {
    Q_OBJECT
public:
    enum class Mode { About, Splash };
    explicit TAboutDialog(Mode mode, QWidget* parent = nullptr);
    ~TAboutDialog() override;

    // Splash: closes itself once the window is showing.
    void closeWhenShown(QWidget* window);

private:
    void scroll();

    std::unique_ptr<Ui::dlgAbout> ui;
    QTimer m_scroll;
    QTimer m_closer;
};

} // namespace raz
