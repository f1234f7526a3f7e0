#pragma once

#include "maintenance/options_settings.h"

#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace raz {

class TStations;

// The station's settings on pages ("&General", "&Printer", "&Reporting",
// "&Station", and the slots of the accounting and scanning frames): used by
// the options window and as the last page of the first-run wizard. It reads
// the settings when built and writes them in save(); the accounting
// interface and the direct-import DMS are stored as soon as they are chosen.
class TfraOptions : public QWidget {
    Q_OBJECT
public:
    // companyId: the company whose accounting interface and direct-import
    // settings are shown (the active one).
    explicit TfraOptions(int companyId, QWidget* parent = nullptr);
    ~TfraOptions() override;

    QTabWidget* pages() const { return m_pages; }
    // Saving steps: the stations row being edited, then the settings. False
    // (nothing written) when the stations row is refused.
    bool save();
    // Values as the controls hold them.
    TOptionsValues values() const;

    // The wizard shows only the general, printer and station pages.
    void setWizardMode();
    // Adds a company to an empty direct-import list (the wizard's new company).
    void addCompanyIfNone(const QString& name, const QString& cmf);

    // After the service password: the station groups open.
    void unlockStation();
    bool stationUnlocked() const { return m_unlocked; }
    TStations& stations() const { return *m_stations; }

    // Called when the accounting choice was stored (the main window's button follows it).
    void setAccountingChanged(std::function<void()> hook) { m_accountingChanged = std::move(hook); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildGeneral();
    QWidget* buildPrinter();
    // The "Paper:" list of the chosen printer's paper sources.
    void fillPaperSources();
    // The certificate printer test of one address field.
    void testPrinter(QLineEdit* address, QLabel* status);
    QWidget* buildReporting();
    QWidget* buildStation();
    QWidget* accountingPage(const char* name);
    void showAccountingFrame(int chosenInterface);
    void load();
    void updateFileImportChain();
    void updateImportKind();
    void updatePages();
    void accountingClicked(int choice);
    void browseImportDir();
    void browseMap(bool xslt);
    void extensionChanged();
    void companyChosen();
    void dmsChosen();
    void saveDirectImport();
    void deleteDirectImport();
    void stationTypeChosen();
    void fillStationsGrid();
    void fillStationsRows();
    void stationCellChanged(int row, int column);
    bool postStationRow();
    void addStation();
    void deleteStation();
    void showFilters();
    bool checkTimeBox();
    QString currentCmf() const;

    int m_companyId;
    TOptionsValues m_loaded;
    QTabWidget* m_pages;
    std::unique_ptr<TStations> m_stations;
    std::function<void()> m_accountingChanged;
    bool m_unlocked = false;
    bool m_filling = false;
    int m_editingRow = -1;
    QList<TOptionsSettings::Dms> m_dms;

    // General.
    QLabel* m_lblSecurity;
    QCheckBox* m_chkGhosted;
    QRadioButton *m_rbFile, *m_rbDirect;
    QGroupBox *m_grpFile, *m_grpDirect;
    QComboBox* m_cbExtension;
    QLineEdit* m_edtImportDir;
    QComboBox* m_cbImportType;
    QCheckBox* m_chkADPWebSuite;
    QLineEdit *m_edtXMLFile, *m_edtXSLTFile;
    QPushButton *m_btnXMLFile, *m_btnXSLTFile;
    QCheckBox *m_chkXMLLogging, *m_chkShowList, *m_chkRetain;
    QComboBox *m_cbCompanies, *m_cbDMS, *m_cbDirImportType, *m_cbImportBy;
    QLineEdit *m_edtEnterprise, *m_edtStore;
    QLineEdit* m_edtTime;
    QLineEdit* m_edtDate;
    QComboBox *m_cbBackups, *m_cbCompleted, *m_cbReports, *m_cbInquiry, *m_cbAccounting;
    QCheckBox *m_chkInsSave, *m_chkOwnSave, *m_chkLienSave;
    QButtonGroup* m_acctGroup;
    // Printer.
    QComboBox *m_cbPrinter, *m_cbPaper;
    QGroupBox* m_grpCertificate;
    QLineEdit *m_edtLongYear, *m_edtShortYear;
    // Reporting.
    QCheckBox* m_chkPullTicket;
    QSpinBox *m_spnPullCopies, *m_spnTitleCopies;
    // Station.
    QPushButton* m_btnPassword;
    QGroupBox *m_grpStationType, *m_grpProcType, *m_grpStations;
    QButtonGroup *m_typeGroup, *m_procGroup;
    QTableWidget* m_grid;
    QPushButton *m_btnAdd, *m_btnDelete, *m_btnFilters;
    // Slots of the frames of other parts.
    QWidget *m_pgWebSuite, *m_pgADP, *m_pgRR, *m_pgScan;
};

} // namespace raz
