#pragma once

#include "data/dataset.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_container_list.h"
#include "validation/cdv_ctrl_list.h"
#include "validation/cdv_field_list.h"
#include "validation/cdv_profile.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_types.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

namespace raz {

class ICDVInterface;
class TField;

// The validation engine: keeps one record of one dataset valid while a person
// edits it in a window or an import fills it.
//
// It holds no rules of its own. Windows and imports tell it to run named
// sections of the rule profile; each line is an action that changes field
// states, values, containers or controls at once, or registers itself on
// fields and runs again whenever they change. After every change the engine
// validates every field, paints the bound controls in the scheme's colours,
// counts invalid fields per container, keeps the list of failure messages and
// tells its owner (validationChanged, OnRecordValidationReport). Decisions the
// profile cannot express go to event handlers (ZIP and VIN explosion, map key
// translation, custom checks).
//
// Errors inside actions never leave the engine: each lands in the
// validation error log (TCDVErrorLog) and the next line runs.
class TCDV : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(raz::cdvenum::TCDVDisableAction DisableAction READ DisableAction WRITE setDisableAction)
    Q_PROPERTY(bool ValidateOnActive READ ValidateOnActive WRITE setValidateOnActive)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool SilentMode READ SilentMode WRITE setSilentMode)
    Q_PROPERTY(bool UIMode READ UIMode WRITE setUIMode)
    Q_PROPERTY(QString HintSet READ HintSet WRITE setHintSet)
    Q_PROPERTY(QString CaptionSet READ CaptionSet WRITE setCaptionSet)
    Q_PROPERTY(bool ActivityReport READ ActivityReport WRITE setActivityReport)
    Q_PROPERTY(bool OverrideVIN READ OverrideVIN WRITE setOverrideVIN)
    Q_PROPERTY(bool OverrideZIP READ OverrideZIP WRITE setOverrideZIP)
    Q_PROPERTY(int Tag READ Tag WRITE setTag)
public:
    // Events (all optional).
    using RecordValidationReportHandler = std::function<void(TCDV& sender, TDataSet* dataSet, int failCount)>;
    using NotifyHandler = std::function<void(TCDV& sender)>;
    using ZipExplosionHandler = std::function<void(TCDV& sender, const QString& aZip, QStringList& aCity,
                                                   QString& aState, QString& aCounty, int& cityIndex)>;
    using VINExplosionHandler = std::function<void(TCDV& sender, const QString& aVIN, QStringList& aVinValueList)>;
    using MapTranslateHandler = std::function<void(TCDV& sender, const QString& aMap, QString& aValue)>;
    using CustomValidationHandler = std::function<void(TCDV& sender, const QString& aName, bool& aValid)>;
    using SetQueryHandler = std::function<void(TCDV& sender, QString& aQueryName)>;
    using SetValueToHandler = std::function<void(TCDV& sender, QString& aValue)>;

    explicit TCDV(QObject* parent = nullptr);
    ~TCDV() override;

    // ---- Properties ----
    bool Active() const { return m_active; }
    // Switching on (while not suspended) validates the record when ValidateOnActive is set.
    void setActive(bool active);
    TDataSet* Table() const { return m_table; }
    // Binds a dataset (the bound one again: nothing): drops every field
    // record, opens the dataset and makes one record per dataset field. A validated dataset (TCDVTable,
    // TCDVQuery) then reports its scrolls and posts to the engine.
    void setTable(TDataSet* dataSet);
    TCDVScheme* CDVScheme() const { return m_scheme; }
    void setCDVScheme(TCDVScheme* scheme);
    TCDVComboItemList* ComboList() const { return m_comboList; }
    void setComboList(TCDVComboItemList* list) { m_comboList = list; }
    TCDVDisableAction DisableAction() const { return m_disableAction; }
    void setDisableAction(TCDVDisableAction action) { m_disableAction = action; }
    bool ValidateOnActive() const { return m_validateOnActive; }
    void setValidateOnActive(bool on) { m_validateOnActive = on; }
    bool ReadOnly() const { return m_readOnly; }
    // Copies the flag to every field and refreshes. While read-only no value
    // is written and the field-changing events are not raised.
    void setReadOnly(bool readOnly);
    bool SilentMode() const { return m_silentMode; }
    void setSilentMode(bool on) { m_silentMode = on; }
    bool UIMode() const { return m_uiMode; }
    // Switching on forgets every bound control and container; attaching a
    // window then scans nothing and containers are added explicitly.
    void setUIMode(bool on);
    const QString& HintSet() const { return m_hintSet; }
    void setHintSet(const QString& section);
    const QString& CaptionSet() const { return m_captionSet; }
    void setCaptionSet(const QString& section);
    bool ActivityReport() const { return m_activityReport; }
    void setActivityReport(bool on) { m_activityReport = on; }
    bool OverrideVIN() const { return m_overrideVIN; }
    void setOverrideVIN(bool on) { m_overrideVIN = on; }
    bool OverrideZIP() const { return m_overrideZIP; }
    void setOverrideZIP(bool on) { m_overrideZIP = on; }
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // ---- Events ----
    void setOnRecordValidationReport(RecordValidationReportHandler h) { m_onRecordValidationReport = std::move(h); }
    void setOnAfterValidation(NotifyHandler h) { m_onAfterValidation = std::move(h); }
    void setOnZipExplosion(ZipExplosionHandler h) { m_onZipExplosion = std::move(h); }
    void setOnVINExplosion(VINExplosionHandler h) { m_onVINExplosion = std::move(h); }
    void setOnMapTranslate(MapTranslateHandler h) { m_onMapTranslate = std::move(h); }
    void setOnCustomValidation(CustomValidationHandler h) { m_onCustomValidation = std::move(h); }
    void setOnSetQuery(SetQueryHandler h) { m_onSetQuery = std::move(h); }
    void setOnSetValueTo(SetValueToHandler h) { m_onSetValueTo = std::move(h); }
    const ZipExplosionHandler& OnZipExplosion() const { return m_onZipExplosion; }
    const VINExplosionHandler& OnVINExplosion() const { return m_onVINExplosion; }
    const CustomValidationHandler& OnCustomValidation() const { return m_onCustomValidation; }
    const SetQueryHandler& OnSetQuery() const { return m_onSetQuery; }
    const SetValueToHandler& OnSetValueTo() const { return m_onSetValueTo; }

    // ---- State ----
    // Active and not suspended.
    bool enabled() const { return m_active && !m_suspended; }
    bool suspended() const { return m_suspended; }
    // Set by the bound dataset while it scrolls.
    void setSuspended(bool suspended) { m_suspended = suspended; }
    bool validating() const { return m_validating; }
    bool enforced() const { return m_enforced; }
    QObject* window() const { return m_window; }
    TCDVFieldList& fields() { return m_fields; }
    const TCDVFieldList& fields() const { return m_fields; }
    // Controls whose field is not in the dataset, by component name.
    const TCDVCtrlList& controlsWithoutField() const { return m_noField; }
    TCDVContainerList& containers() { return m_containers; }
    // Failure messages of the invalid fields, in field order, from the last refresh.
    const QStringList& errors() const { return m_errors; }
    // Activity lines of the actions run while ActivityReport is on.
    const QStringList& activity() const { return m_activity; }
    void clearActivity() { m_activity.clear(); }
    // The field whose change is being processed.
    TCDVField* currentField() const { return m_current; }
    const TCDVProfile* profile() const;

    // ---- Operations ----
    // Binds the owner window: forgets the controls and containers of the
    // previous one and, unless UIMode, registers the window as a container.
    void AttachWindow(QObject* window);
    // Registers a container and binds the validated controls inside it;
    // image indexes >= 0 are stored on it.
    TCDVContainer* AddContainer(QObject* control, int validImage = -1, int invalidImage = -1);
    // Runs a profile section, then refreshes.
    void ExecuteSection(const QString& name);
    // Runs a profile section without refreshing (a missing section does nothing).
    void RunSection(const QString& name);
    // A dataset field changed: runs its reactions, refreshes when asked.
    void FieldChanged(TField* field, bool refresh = true);
    // A control reports a value not yet in the dataset.
    void ControlChanged(const QString& fieldName, const QString& value, bool refresh = true);
    // Runs every registered rule and map of every field, refreshes and raises OnAfterValidation.
    void ValidateRecord(bool enforce = false);
    // Validates every field, paints the controls, rebuilds the error list and
    // container counts, and tells the owner.
    void Refresh();
    // Repaints the controls of the fields named in a comma list.
    void RefreshControls(const QString& fieldNames);
    // True when not enabled or no field is invalid; copies the errors into list.
    bool GetErrors(QStringList* list = nullptr) const;
    // For each named invalid field adds "<label caption> is invalid" (or
    // "Field:<name> is invalid"); false when any was added.
    bool InvalidFieldMessages(const QString& fieldNames, QStringList& out) const;
    // The invalid count of the container of a control; 0 when not enabled or no container.
    int ContainerInvalidCount(QObject* control) const;
    // Clears every disabled field (when enabled and not read-only).
    void ClearDisabled();
    // The diagnostic report (only in diagnostic mode); saved to fileName when given.
    void WriteReport(bool withFields, const QString& fileName, QStringList& lines);
    // Diagnostic mode: the developer switch "validationlist" in section
    // "CONFIG" of "programmer.ini" (a value starting with T, t, Y or y).
    static bool diagnosticMode();
    // Overrides the switch (tests and tools); std::nullopt reads the file again.
    static void setDiagnosticMode(std::optional<bool> on);

    // ---- The engine's primitives, used by the actions ----
    TCDVField* findField(const QString& name) const { return m_fields.find(name); }
    // The dataset field of a record, re-resolved by name when the cached position is stale.
    TField* datasetField(TCDVField& field) const;
    // The current value as text: the pending value when a control reports
    // one, else the dataset value (Null as empty, memo and blob as text).
    QString fieldValue(TCDVField& field) const;
    // The dataset's value as text, ignoring a pending value.
    QString storedValue(TCDVField& field) const;
    // The current value of the field named x, else x itself.
    QString valueOf(const QString& x) const;
    // Writes a value and runs the field's reactions. Nothing when read-only,
    // the dataset is closed or has no record, or the value is unchanged (as
    // text); while a control reports a pending value for the field the value
    // is not written but the reactions run. Returns whether it wrote.
    bool setFieldValue(TCDVField& field, const QString& value);
    // Validates one field, painting its controls when asked; returns validity.
    bool validateField(TCDVField& field, bool paint);
    // Evaluates every map, then re-runs every rule, stored on the field.
    void runReactions(TCDVField& field);
    // Builds a map key from field specifications ("Field" or "Field:n").
    QString mapKey(const QStringList& specs) const;
    // Builds the key, lets OnMapTranslate change it and runs the map's entry.
    void evaluateMap(const QString& map, const QStringList& specs);
    // Runs the entry of a map for a key: the key, "!" (non-empty keys), "?"
    // (with [MAPKEY] replaced), "*", else nothing. Shows "Map <M> was not
    // found." when the profile has no such map.
    void runMap(const QString& map, const QString& key);
    void runLines(const TCDVRuleLines& lines);
    // Dispatches one action by name (see TCDVActionCatalogue).
    void dispatch(const QString& action, const QStringList& params);
    // Runs an action body; an error lands in the error log under the label.
    void guard(const QString& label, const std::function<void()>& body);
    static void logError(const QString& label, const QString& text);

Q_SIGNALS:
    // The validation results changed (after every refresh); delivered synchronously.
    void validationChanged(raz::TCDV* engine);

private:
    void scan(QObject* parent, TCDVContainer* container);
    void bindControl(ICDVInterface* control, TCDVContainer* container);
    void forgetControls();
    void loadTextSet(const QString& section, QHash<QString, QString>& out) const;
    void reloadTextSets();
    void runStoredActions(TCDVField& field);
    void runMaps(TCDVField& field);
    bool inRange(TCDVField& field, const QString& value);
    void writeValue(TCDVField& field, const QString& value);
    void reportLines(bool withFields, QStringList& lines);

    QPointer<TDataSet> m_table;
    QPointer<TCDVScheme> m_scheme;
    QPointer<TCDVComboItemList> m_comboList;
    QPointer<QObject> m_window;
    QMetaObject::Connection m_windowConnection;
    QMetaObject::Connection m_schemeConnection;
    bool m_active = false;
    bool m_suspended = false;
    bool m_validating = false;
    bool m_enforced = false;
    TCDVDisableAction m_disableAction = TCDVDisableAction::cdaClearImmediate;
    bool m_validateOnActive = false;
    bool m_readOnly = false;
    bool m_silentMode = false;
    bool m_uiMode = false;
    QString m_hintSet, m_captionSet;
    QHash<QString, QString> m_hints, m_captions; // lower-case control name -> text
    bool m_activityReport = false;
    bool m_overrideVIN = false;
    bool m_overrideZIP = true;
    int m_tag = 0;

    TCDVFieldList m_fields;
    TCDVCtrlList m_noField;
    TCDVContainerList m_containers;
    QStringList m_errors;
    QStringList m_activity;
    TCDVField* m_current = nullptr;
    TCDVField* m_writing = nullptr; // the field being written (its own change notice is ignored)
    int m_depth = 0;                // nesting of sections and reactions

    RecordValidationReportHandler m_onRecordValidationReport;
    NotifyHandler m_onAfterValidation;
    ZipExplosionHandler m_onZipExplosion;
    VINExplosionHandler m_onVINExplosion;
    MapTranslateHandler m_onMapTranslate;
    CustomValidationHandler m_onCustomValidation;
    SetQueryHandler m_onSetQuery;
    SetValueToHandler m_onSetValueTo;
};

} // namespace raz
