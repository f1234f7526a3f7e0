#pragma once

#include "imaging/scan_settings.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace raz {

class TScanJob;

// The scanner settings as a frame: the options window's "Scan I&mage" page and
// the "Document Image Option" window. Offers the connected devices and, for
// the chosen one, the pixel types, resolutions and sides it can scan; "Test
// Scanner" scans one page into the preview, "Save Scanner Settings" writes
// the settings file (nothing when no source is chosen).
class TfraScanOptions : public QWidget {
    Q_OBJECT
public:
    // mnemonics: the captions carry access keys (a window of its own; the
    // options window's letters are all taken).
    explicit TfraScanOptions(QString dataRoot, QWidget* parent = nullptr, bool mnemonics = false);

    ScanSettings values() const;
    // Writes the settings file; false (and nothing written) without a source.
    bool saveSettings();

Q_SIGNALS:
    void saved(const raz::ScanSettings& settings);

protected:
    // The devices are asked for when the frame is first shown (it can take seconds).
    void showEvent(QShowEvent* event) override;

private:
    void fillDevices(bool refresh);
    void sourceChosen();
    void testScanner();

    QString m_dataRoot;
    ScanSettings m_stored;
    QComboBox* m_cbSource;
    QComboBox* m_cbPixelType;
    QComboBox* m_cbResolution;
    QCheckBox* m_chkDuplex;
    QCheckBox* m_chkDialog;
    QCheckBox* m_chkDeleteBlank;
    QComboBox* m_cbPlace;
    QPushButton* m_btnTest;
    QPushButton* m_btnSave;
    QLabel* m_preview;
    TScanJob* m_job = nullptr;
    bool m_asked = false;
};

} // namespace raz
