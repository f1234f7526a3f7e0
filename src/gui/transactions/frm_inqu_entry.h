#pragma once

#include "gui/forms/custom_entry_form.h"

#include <QHash>
#include <QVariantMap>
#include <functional>
#include <optional>

class QPlainTextEdit;
class QToolButton;
class QUrl;

namespace raz {

class TCDVPageControl;
class TTransactionModule;
class TdmProcess;

// "Inquiry Data Entry": a clerk asks the state host about a title, a VIN or a
// plate, optionally with a national title-history (NMVTIS) report, and may
// carry the answer into a registration (the inquiry's Requestor).
class TfrmInquEntry : public TCustomEntryForm {
    Q_OBJECT
public:
    explicit TfrmInquEntry(QWidget* parent = nullptr);
    ~TfrmInquEntry() override;

    void PrepareNewRecord(bool& confirmed) override;
    TSendOutcome TransmitControls(const QStringList& references) override;
    bool RecordLocked() const override;
    void ShowRecord(const QString& control) override;
    bool ValidateRecord() override;
    bool CheckReady() override;
    void LoadWorkList(const std::optional<QStringList>& pairs) override;

    // The transfer option changed: Requestor follows it.
    void TransferOptionChanged();
    bool UIDSearchEnabled() const;
    void UIDSearch();
    void ChangeControlNumber(const QString& newReference);
    void SetDisplayReport(bool display);
    // The NMVTIS report of the record shown.
    void NMVTISReport();
    // The name of the report copy: "NMVTIS_" + ddhhnnss + "_" + last four of the VIN + ".pdf".
    static QString reportCopyName(const QDateTime& when, const QString& vin);
    // Moves a fetched report into folder under name and gives the file to
    // open: the copy, or the report where it is when no copy could be made
    // (it is then kept, and the user told). A copy of that name already
    // there is the same report and is kept as it is.
    static QString keepReport(const QString& report, const QString& folder, const QString& name);

    QWidget* control(const QString& name) const { return m_controls.value(name); }
    template <class T>
    T* control(const QString& name) const
    {
        return qobject_cast<T*>(m_controls.value(name));
    }
    QToolButton* displayButton() const { return m_display; }
    QToolButton* printButton() const { return m_print; }

    // Asks for the control number of a new inquiry (the inquiry control-number
    // dialog; tests replace it, none: the dialog again); empty on Cancel.
    using ReferenceAsker = std::function<QString(QWidget* parent)>;
    static void setReferenceAsker(ReferenceAsker asker);
    using ControlNumberAsker = std::function<QString(const QString& current, QWidget* parent)>;
    // How reports and addresses are opened (the system's default program; tests replace it, none: the default).
    using Opener = std::function<bool(const QUrl&)>;
    static void setOpener(Opener opener);
    // Picks a dealer ("ZURCustomers" row); nothing on Cancel.
    using DealerPicker = std::function<std::optional<QVariantMap>(QWidget* parent)>;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The run's result: each inquiry with the host's answer or why it has none.
    QString answerText(const QStringList& references, const QStringList& accepted, const QStringList& runMessages);
    TdmProcess& process() const;
    QString value(const QString& column) const;
    void setValue(const QString& column, const QVariant& value);
    void updateState();
    void pickDealer();

    TTransactionModule* m_module;
    TCDVPageControl* m_pages = nullptr;
    QHash<QString, QWidget*> m_controls;
    QToolButton* m_display = nullptr;
    QToolButton* m_print = nullptr;
    QPlainTextEdit* m_answer = nullptr;
    QString m_rememberedCounter; // the registration counter when first needed
    bool m_containersRegistered = false;
};

} // namespace raz
