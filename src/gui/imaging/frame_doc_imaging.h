#pragma once

#include "imaging/doc_imaging.h"
#include "imaging/sane_option_plan.h"

#include <QStyle>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QListWidget;
class QSlider;
class QSpinBox;
class QToolButton;

namespace raz {

class TPageEditor;

// The documents page of a registration: the pages as thumbnails, the selected
// page in an editor, its document type, and the commands on them (scan, add a
// file, zoom, rotate, crop, undo, delete, reorder, print, save). The work is
// TDocImaging's; this frame shows it and passes the clicks on.
class TframeDocImaging : public QWidget {
    Q_OBJECT
public:
    explicit TframeDocImaging(QWidget* parent = nullptr);
    ~TframeDocImaging() override;

    // The documents this frame works on; without, every command is disabled.
    void setImaging(std::unique_ptr<TDocImaging> imaging);
    TDocImaging* imaging() const { return m_imaging.get(); }

    // Loads a control number's pages (when it is not the one loaded).
    void LoadDocuments(const QString& control, const QString& certificate);
    QString loadedControl() const;
    // Every page is saved to the service (and there is at least one).
    bool allSaved() const;

    // How a file is chosen and how the scanner options are opened (tests
    // answer these themselves).
    using FileChooser = std::function<QString(QWidget*)>;
    using OptionsOpener = std::function<std::optional<ScanSettings>(QWidget*)>;
    // The scanner's own dialog ("SHOWSCANNERDIALOG"): the option values
    // changed for this scan, or nothing to cancel it.
    using ScannerDialog =
        std::function<std::optional<QList<SaneOptionValue>>(const QString& device, const ScanSettings&, QWidget*)>;
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setOptionsOpener(OptionsOpener opener) { m_openOptions = std::move(opener); }
    void setScannerDialog(ScannerDialog dialog) { m_scannerDialog = std::move(dialog); }

    // The commands, as the buttons run them.
    void Scan();
    void AddFile();
    void Save();
    void PrintPage();

Q_SIGNALS:
    void documentsChanged();
    void saved(raz::TDocImaging::SaveResult result);

private:
    QToolButton* button(const char* name, const QString& text, const QString& tip, QStyle::StandardPixmap icon);
    void refresh();
    void showPage(int index);
    void updateCommands();
    void codeChosen();
    void apply();
    void thumbnailsMoved(int start, int row);

    std::unique_ptr<TDocImaging> m_imaging;
    FileChooser m_chooseFile;
    OptionsOpener m_openOptions;
    ScannerDialog m_scannerDialog;
    bool m_filling = false;

    QListWidget* m_thumbs;
    TPageEditor* m_editor;
    QComboBox* m_cbDocType;
    QSpinBox* m_edtPage;
    QLabel* m_lblCount;
    QSlider* m_tbRotate;
    QLabel* m_lblDegrees;
    QToolButton *m_btnScan, *m_btnFile, *m_btnZoomIn, *m_btnZoomOut, *m_btnZoomReset, *m_btnRotateLeft, *m_btnRotateRight,
        *m_btnCrop, *m_btnApply, *m_btnUndo, *m_btnDelete, *m_btnUp, *m_btnDown, *m_btnPrint, *m_btnSave;
};

} // namespace raz
