#pragma once

class QWidget;

namespace raz {

class TdmdHub;

// Registers the reports window with the hub ("actShowReports") and installs
// the desktop's report outputs (preview and printer) over the main window.
void registerReportWindows(TdmdHub& hub, QWidget* mainWindow);

} // namespace raz
