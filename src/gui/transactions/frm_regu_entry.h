#pragma once

#include "gui/forms/custom_entry_form.h"
#include "host/atc_hand_over.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QTableWidget;

namespace raz {

class TCDVPageControl;
class TDocImageService;
class TTransactionModule;
class TdmProcess;

// "Registration Data entry": a clerk keys a title and registration
// transaction on eight pages, asks the host for a fee quote and transmits it.
// Which fields show and which are required for a transaction type is the
// rule profile's business; this window adds the hooks of the entry framework
// and the field handlers that fill, clear or cross-check fields.
class TfrmReguEntry : public TCustomEntryForm {
    Q_OBJECT
public:
    explicit TfrmReguEntry(QWidget* parent = nullptr);
    ~TfrmReguEntry() override;

    // Party groups a clerk types into (the lienholder and insurer memory asks
    // only about typed-in names).
    enum Party { Owner1, Owner2, Lessor, Insurance, Lien1, Lien2 };

    // ---- hooks of the entry framework
    void RecordStateChanged(TCDV& engine) override;
    bool CanDeleteRecord() override;
    void PrepareNewRecord(bool& confirmed) override;
    bool RecordLocked() const override;
    TSendOutcome TransmitControls(const QStringList& controls) override;
    bool CheckReady() override;
    bool ValidateRecord() override;
    void ShowRecord(const QString& control) override;
    void LoadWorkList(const std::optional<QStringList>& pairs) override;

    // ---- the window's operations
    // The lien checks before the framework's Transmit; false stops it.
    bool CheckLiensBeforeTransmit();
    void QuickQuote();
    bool QuickQuoteEnabled() const;
    // The failing fields of the quote for this record (empty: it may be sent).
    QStringList QuickQuoteFailures() const;
    void FillFeeGrids();
    void FeesPreview();
    void SendToATC();
    void CalculateTax();
    void MailingSameAsLegal(bool same);
    void ChangeControlNumber(const QString& newControl);
    // Copies a maintenance-table row into the record by a column map of the
    // project settings ("OWNER TO OWNER" ...): table column = record column.
    void ApplyPickMap(const QString& section, const QVariantMap& row);
    // The customer search at the host of a kind; true when a customer was applied.
    bool RunCustomerSearch(int kind);
    bool typedIn(Party party) const { return m_typed.contains(party); }

    QWidget* control(const QString& name) const { return m_controls.value(name); }
    template <class T>
    T* control(const QString& name) const
    {
        return qobject_cast<T*>(m_controls.value(name));
    }
    TCDVPageControl* pages() const { return m_pages; }
    QAction* actQuickQuote() const { return m_actQuickQuote; }
    QAction* actChangeControl() const { return m_actChangeControl; }

    // How addresses are opened (the browser; tests replace it).
    static void setUrlOpener(ATCHandOver::Opener opener);
    // Picks a row of a maintenance table ("Owner", "Lien", "InsCo",
    // "ZURCustomers") for a box, the filter preset; nothing on Cancel. By
    // default the selection dialog; tests replace it (none: the default).
    using RowPicker = std::function<std::optional<QVariantMap>(const QString& table, const QString& filter)>;
    static void setRowPicker(RowPicker picker);
    // Asks for a new control number; empty on Cancel.
    using ControlNumberAsker = std::function<QString(const QString& current, QWidget* parent)>;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The read-only host answer above the pages (completed records only).
    void showHostAnswer();
    void buildPages(TCDVPageControl* pages);
    // Transmit, Delete, Quick Quote and the buttons by the record's status.
    void applyOwnActions();
    void wireHandlers();
    void registerContainers();
    TdmProcess& process() const;
    QString value(const QString& column) const;
    // Writes a value into the record (edit state first); the engine hears it.
    void setValue(const QString& column, const QVariant& value);
    void revalidate(const QString& column);
    void runSection(const QString& section);
    void writeControls();
    QString companyCmf() const;

    void pickFor(const QString& box);
    void lienLookupLeft(int lien);
    bool lienCheck(int lien);
    void ownerUidFill(Party party);
    void ownerTypeChanged(Party party);
    void sellingDealerLeft();
    void sellingMoxLeft();
    void priceLeft(const QString& column);
    void exemptCodeChanged();
    void speedTitleToggled(bool on);
    void titleOverrideToggled(bool on);
    void oneTimeZipLeft();
    void regCountyChanged();
    void partyGroupLeft(Party party);
    void focusMoved(QWidget* old, QWidget* now);
    void updateSearchButtons();
    void showATCInfo();
    // The documents page: its frame over the document service, loaded when
    // the page is shown for another control number.
    void setupDocuments();
    void loadDocumentsIfShown();
    void fillGrid(QTableWidget* grid, const QList<QPair<QString, double>>& rows);

    TTransactionModule* m_module;
    TCDVPageControl* m_pages = nullptr;
    std::unique_ptr<TDocImageService> m_docService;
    QHash<QString, QWidget*> m_controls;
    QStringList m_containerNames;
    QAction* m_actQuickQuote = nullptr;
    QAction* m_actChangeControl = nullptr;
    QPlainTextEdit* m_hostAnswer = nullptr;
    QSet<int> m_typed;
    QHash<QString, QString> m_leftValues; // a price when its box was entered
    bool m_speedTitleShown = false;
    bool m_titleOverrideHovered = false;
    bool m_containersRegistered = false;
};

} // namespace raz
