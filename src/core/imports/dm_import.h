#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QTimer;

namespace raz {

class ImportDialogs;
class TCDVComboItemList;
class TCDVTable;
class TDataSet;
class TGateway;
class TdmProcess;

// The import module: which road an import run takes, the automatic start, the
// run mark, and what every road shares (the overwrite question, the source
// indicator, the vehicle fill from the VIN, the rules applied before an
// imported registration is posted, the revalidation afterwards).
//
// Roads: the converter road (TConverterRoad), the XML road (TXMLImport) and the
// direct road (TDirectImport). Windows and questions go through ImportDialogs
// and Prompt; the module itself never opens a window.
class TdmdImport : public QObject {
    Q_OBJECT
public:
    enum class Overwrite { Ask, YesToAll, NoToAll };

    TdmdImport(TdmProcess& process, TCDVComboItemList& combos, QObject* parent = nullptr);
    // Over modules that are built again after a change of company (the desktop's).
    TdmdImport(std::function<TdmProcess&()> process, std::function<TCDVComboItemList&()> combos, QObject* parent = nullptr);
    ~TdmdImport() override;

    // Not owned; without dialogs every deal file of the folder and every deal
    // is taken (AutomaticImportDialogs).
    void setDialogs(ImportDialogs* dialogs) { m_dialogs = dialogs; }
    ImportDialogs& dialogs();
    // The gateway of the direct road (not owned; none: the direct road says so).
    void setGateway(TGateway* gateway) { m_gateway = gateway; }
    TGateway* gateway() const { return m_gateway; }
    // The ADP deal recovery offered before each file road run at ADP web-suite
    // stations (installed by the accounting interface).
    void setOfferAdpRecovery(std::function<void()> offer) { m_offerAdpRecovery = std::move(offer); }

    TdmProcess& process() const { return m_process(); }
    TCDVComboItemList& combos() const { return m_combos(); }

    // ---- Run control ----
    bool HasPendingImport() const;
    // The "Import" action is enabled.
    bool importEnabled() const;
    bool running() const { return m_running; }
    // One import run. Returns false when a run is already under way.
    bool RunImport();
    // The automatic start: a 1000 ms timer that starts a run when new deal
    // files arrive (never on the direct road, never while hand-picking).
    void setAutomatic(bool on);
    bool automatic() const;
    // One timer tick (public for the benchmark and tests): true when it started a run.
    bool tick();
    // What a tick that found new deal files does instead of RunImport (the
    // desktop asks its registration list to import); false when nobody took
    // it up, so the files count as new at the next tick again.
    void setAutoStart(std::function<bool()> start) { m_autoStart = std::move(start); }

    // ---- Shared by the roads ----
    // The DMS code: the station's ImportExtension, else the extension of the
    // first deal file named beforehand.
    QString dmsCode() const;
    // The DMS code followed by "X" (XML road) or "C"; "MANM" when the code is empty or "M".
    QString sourceIndicator() const;
    bool xmlRoadChosen() const;
    // "Control <n> already exists.  Would you like to overwrite this record?"
    bool AskOverwrite(const QString& control);
    void resetOverwrite() { m_overwrite = m_standingOverwrite; }
    // Refuses (with the message) a control number that exists and may not be imported again.
    bool refuseReuse(const QString& control);
    // True when a registration (working table or archive) has the control number.
    static bool controlExists(const QString& control, QString* status = nullptr);
    // Puts the registration of the control number in edit state, or appends
    // one, and gives it the defaults of a new record (an existing record keeps
    // its Id). What a deal says is written over these defaults.
    void openRegistration(const QString& control);
    // A fresh staging table object on the company's RegtImport (identifiers
    // encrypted like every other transaction table), open.
    std::unique_ptr<TCDVTable> stagingTable() const;
    // The scramble keys of the deal files ("DealFileKeyAddend", "DealFileKey"
    // of the project settings), as texts.
    static QString dealFileKeyAddend();
    static QString dealFileKey();
    // Empties the staging table.
    static void flushStaging();
    // The deal files of a run: given beforehand, hand-picked (asking
    // moreQuestion after each pick) or every deal file of the import folder.
    QStringList runFiles(const QString& moreQuestion);
    // The vehicle fill from the VIN.
    void FillVehicleFromVIN(TDataSet& record, bool overwrite);
    // The plate tag code and its description (file roads).
    void applyPlateTagCode(TDataSet& record);
    // LienNames and the "N" defaults where null.
    static void countLiens(TDataSet& record);
    // The marks an imported record gets before it is posted.
    static void markImported(TDataSet& record);
    // Revalidates every record still "Imported"; their number.
    int revalidateImported();

    // Deal files named beforehand (raz-cli): the next runs take these instead
    // of the import folder's files.
    void setGivenFiles(const QStringList& files) { m_givenFiles = files; }
    const QStringList& givenFiles() const { return m_givenFiles; }
    // Starts the overwrite question of every run from a standing answer.
    void setStandingOverwrite(Overwrite answer) { m_standingOverwrite = answer; }

    // What became of each deal of the last run, in order: control number and
    // "Imported", "Failed", "Refused" or "Skipped".
    void noteResult(const QString& control, const QString& result) { m_results.append({control, result}); }
    const QList<QPair<QString, QString>>& results() const { return m_results; }

    // The control numbers the last direct run copied (for the entry window).
    const QStringList& importedDeals() const { return m_importedDeals; }
    void clearImportedDeals() { m_importedDeals.clear(); }
    void setImportedDeals(const QStringList& controls) { m_importedDeals = controls; }
    // The number of records the last run revalidated.
    int lastRevalidated() const { return m_lastRevalidated; }

Q_SIGNALS:
    // After a run: the number of imported records revalidated (for the main window).
    void importedRecords(int count);
    // A run ended; on the direct road the control numbers it copied.
    void runFinished(const QStringList& directControls);

private:
    // The deal files of the import folder (full paths).
    QStringList dealFiles() const;
    // The deal files of the import folder, unsorted (what the timer compares).
    QSet<QString> dealFileSet() const;
    bool hasDealFile() const;

    std::function<TdmProcess&()> m_process;
    std::function<TCDVComboItemList&()> m_combos;
    ImportDialogs* m_dialogs = nullptr;
    std::unique_ptr<ImportDialogs> m_automaticDialogs;
    TGateway* m_gateway = nullptr;
    std::function<void()> m_offerAdpRecovery;
    std::function<bool()> m_autoStart;
    QTimer* m_timer = nullptr;
    bool m_running = false;
    Overwrite m_overwrite = Overwrite::Ask;
    Overwrite m_standingOverwrite = Overwrite::Ask;
    QStringList m_givenFiles;
    QList<QPair<QString, QString>> m_results;
    QStringList m_importedDeals;
    int m_lastRevalidated = 0;
    // What the timer saw last: the folder's change time and its deal files.
    QDateTime m_seenFolderTime;
    QSet<QString> m_seenFiles;
};

// The deal files ("*." + DMS code, any case, hidden and read-only ones too) of a folder.
QStringList dealFilesIn(const QString& folder, const QString& dmsCode);

} // namespace raz
