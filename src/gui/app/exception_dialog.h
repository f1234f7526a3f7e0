#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class dlgException;
}

namespace raz {

// The error window of the enhanced error handling: the message, a details pane
// with the full report, Ctrl+C copies both. Building it appends the report to
// the enhanced error log.
class TExceptionDialog : public QDialog {
    Q_OBJECT
public:
    TExceptionDialog(const QString& message, const QString& details, QWidget* parent = nullptr);
    ~TExceptionDialog() override;

    // Builds the report of an error, appends it to "Verbose_error.log" and shows
    // the window modally (or a plain error box when such a window is already open).
    static void report(const QString& message, const QString& exceptionClass, const QString& threadName = QString());
    static bool isShowing();

    QString reportText() const;
    bool detailsShown() const;
    void setDetailsShown(bool shown);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::dlgException> ui;
    QString m_details;
};

} // namespace raz
