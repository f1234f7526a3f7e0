/*
 * Implements the validation engine TCDV, which binds a dataset's fields to the validated controls
 * found in a window, runs rule-profile sections through the action catalogue, and validates and
 * paints every field after each change. Control flow runs from ControlChanged or FieldChanged into
 * runReactions (maps first, then stored actions), into dispatch for each line, and into Refresh.
 * Refresh calls validateField on every field, counts invalid fields per container and raises
 * OnRecordValidationReport and validationChanged. DepthGuard on the shared m_depth bounds nesting,
 * m_validating blocks change notices during ValidateRecord, and m_writing drops the notice that a
 * write raises for its own field. setTable clears the field records that bindControl matches
 * controls against, so controls bound before a new table are dropped.
 */
#include "validation/cdv.h"

#include "app/comma_text.h"
#include "app/date_format.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "data/field.h"
#include "validation/cdv_action_catalogue.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_dataset_link.h"
#include "validation/cdv_error_log.h"
#include "validation/cdv_interface.h"
#include "validation/cdv_scheme.h"

#include <QSet>

namespace raz {

namespace {

// Sections and reactions may call each other; a profile whose rules loop
// stops here with an error in the log instead of exhausting the stack.
constexpr int kMaxDepth = 64;

// A function-local static, created on first use; an empty optional makes diagnosticMode read the
// ini file on every call.
std::optional<bool>& diagnosticOverride()
{
    static std::optional<bool> on;
    return on;
}

// Counts one nesting level for its lifetime. On entering the 65th level it undoes its own
// increment before throwing, because the destructor of an object whose constructor threw never
// runs; this keeps m_depth balanced.
struct DepthGuard {
    explicit DepthGuard(int& depth) : m_depth(depth)
    {
        if (++m_depth > kMaxDepth) {
            --m_depth;
            throw RazError(QStringLiteral("Rules call each other too deeply"));
        }
    }
    ~DepthGuard() { --m_depth; }
    int& m_depth;
};

// Memo and Blob values are read and written through text() and setText() rather than through the
// variant value; see storedValue and writeValue.
bool isTextType(TFieldType type)
{
    return type == TFieldType::Memo || type == TFieldType::Blob;
}

} // namespace

TCDV::TCDV(QObject* parent) : QObject(parent) {}

// Unhooks everything that may outlive the engine: the dataset's link, both connections, and the
// engine pointer of every control still held in the field and field-less lists.
TCDV::~TCDV()
{
    // m_table is a QPointer, so a dataset already deleted reads as null here and is skipped.
    if (m_table)
        if (auto* bound = dynamic_cast<ICDVDataSet*>(m_table.data()))
            bound->cdvLink().removeEngine(this);
    QObject::disconnect(m_windowConnection);
    QObject::disconnect(m_schemeConnection);
    for (const auto& f : m_fields)
        for (const auto& c : f->controls)
            if (ICDVInterface* i = c->control())
                i->setEngine(nullptr);
    for (const auto& c : m_noField)
        if (ICDVInterface* i = c->control())
            i->setEngine(nullptr);
}

const TCDVProfile* TCDV::profile() const
{
    return m_scheme ? m_scheme->profile() : nullptr;
}

// ---------------------------------------------------------------- properties

void TCDV::setActive(bool active)
{
    m_active = active;
    // ValidateRecord returns at once unless a table is bound and active, so activating before
    // setTable only sets the flag.
    if (active && !m_suspended && m_validateOnActive)
        ValidateRecord(false);
}

void TCDV::setTable(TDataSet* dataSet)
{
    // Binding the dataset that is already bound returns early, so the field records and the
    // controls bound to them survive.
    if (dataSet == m_table)
        return;
    if (m_table)
        if (auto* bound = dynamic_cast<ICDVDataSet*>(m_table.data()))
            bound->cdvLink().removeEngine(this);
    m_table = dataSet;
    // Clearing the field records drops every control bound through them; m_noField and
    // m_containers are kept.
    m_fields.clear();
    m_current = nullptr;
    if (!dataSet)
        return;
    // The dataset is opened before its fields are enumerated. Each record caches the field's
    // position, and datasetField re-checks that position by name.
    dataSet->open();
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        auto f = std::make_unique<TCDVField>(this, dataSet->field(i)->fieldName(), i);
        // New records take the engine's current read-only flag, the same flag setReadOnly copies
        // to them.
        f->readOnly = m_readOnly;
        m_fields.add(std::move(f));
    }
    if (auto* bound = dynamic_cast<ICDVDataSet*>(dataSet))
        bound->cdvLink().addEngine(this);
}

void TCDV::setCDVScheme(TCDVScheme* scheme)
{
    // The old connection is dropped first, so the previous scheme's profileChanged no longer
    // reloads the text sets.
    QObject::disconnect(m_schemeConnection);
    m_scheme = scheme;
    if (scheme)
        m_schemeConnection = connect(scheme, &TCDVScheme::profileChanged, this, &TCDV::reloadTextSets);
    // Reloading at once keeps hints and captions in line with the new profile; a null scheme
    // empties both sets.
    reloadTextSets();
}

void TCDV::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (const auto& f : m_fields)
        f->readOnly = readOnly;
    Refresh();
}

void TCDV::setUIMode(bool on)
{
    m_uiMode = on;
    // Only the bindings from earlier scans are discarded; m_window stays attached.
    if (on)
        forgetControls();
}

void TCDV::setHintSet(const QString& section)
{
    m_hintSet = section;
    // Only controls bound after this call receive the new texts, because bindControl is where they
    // are applied.
    loadTextSet(section, m_hints);
}

void TCDV::setCaptionSet(const QString& section)
{
    m_captionSet = section;
    loadTextSet(section, m_captions);
}

void TCDV::loadTextSet(const QString& section, QHash<QString, QString>& out) const
{
    out.clear();
    const TCDVProfile* p = profile();
    // A blank or whitespace section name, a missing profile or a missing section leaves the set
    // empty.
    const TCDVProfile::Section* s = p && !section.trimmed().isEmpty() ? p->section(section) : nullptr;
    if (!s)
        return;
    // Keys are lower-cased and the first line with a given name wins; for example, the lines
    // Name=A then NAME=B give name→A.
    for (const TCDVRuleLine& line : s->lines)
        if (!out.contains(line.name.toLower()))
            out.insert(line.name.toLower(), line.value);
}

void TCDV::reloadTextSets()
{
    loadTextSet(m_hintSet, m_hints);
    loadTextSet(m_captionSet, m_captions);
}

// ---------------------------------------------------------------- window

void TCDV::forgetControls()
{
    // Drops the controls from every field record, plus the field-less controls and the containers;
    // the field records themselves stay.
    for (const auto& f : m_fields)
        f->controls.clear();
    m_noField.clear();
    m_containers.clear();
}

void TCDV::AttachWindow(QObject* window)
{
    if (window == m_window)
        return;
    // The previous window's bindings are forgotten first, even when the new window is null.
    forgetControls();
    QObject::disconnect(m_windowConnection);
    m_window = window;
    if (!window)
        return;
    // The window's controls are destroyed along with it, so their bindings are forgotten and
    // m_window is cleared. The context object is this, so Qt also ends the connection when the
    // engine is destroyed.
    m_windowConnection = connect(window, &QObject::destroyed, this, [this] {
        forgetControls();
        m_window = nullptr;
    });
    if (!m_uiMode)
        AddContainer(window, -1, -1);
}

TCDVContainer* TCDV::AddContainer(QObject* control, int validImage, int invalidImage)
{
    if (!control)
        return nullptr;
    TCDVContainer* container = m_containers.add(control);
    if (validImage >= 0)
        container->ValidImageIndex = validImage;
    if (invalidImage >= 0)
        container->InvalidImageIndex = invalidImage;
    // Scanning follows registration, so each bound control can record this container for the
    // per-container counts in Refresh.
    scan(control, container);
    return container;
}

void TCDV::scan(QObject* parent, TCDVContainer* container)
{
    // Recursion stops at a validated control: children of an object implementing ICDVInterface are
    // not searched, while any other object is searched all the way down.
    for (QObject* child : parent->children()) {
        if (auto* control = dynamic_cast<ICDVInterface*>(child))
            bindControl(control, container);
        else
            scan(child, container);
    }
}

void TCDV::bindControl(ICDVInterface* control, TCDVContainer* container)
{
    const QString fieldName = control->validateField();
    // An empty validateField, or a name that is not a dataset field, puts the control in
    // m_noField. That list is looked up by component name, so a second scan adds the control only
    // once.
    if (TCDVField* f = fieldName.isEmpty() ? nullptr : m_fields.find(fieldName)) {
        // Looking the control up first keeps rescanning from adding duplicates: a control reached
        // again through another container only gains that container.
        TCDVControl* c = f->controls.find(control);
        if (!c)
            c = f->controls.add(control);
        c->addContainer(container);
    } else if (!m_noField.find(control->name())) {
        m_noField.add(control);
    }
    // Only controls the set names get a caption or hint; the others keep theirs.
    const QString key = control->name().toLower();
    if (const auto it = m_captions.constFind(key); it != m_captions.cend())
        control->setCaption(*it);
    if (const auto it = m_hints.constFind(key); it != m_hints.cend())
        control->setHint(*it);
    // The engine pointer is set on every bound control, with or without a field.
    control->setEngine(this);
}

// ---------------------------------------------------------------- values

TField* TCDV::datasetField(TCDVField& field) const
{
    TDataSet* ds = m_table;
    if (!ds)
        return nullptr;
    // The cached index is trusted only when the field at that position still has the same name,
    // compared case-insensitively. Otherwise a lookup by name refreshes the index, or sets it to
    // -1 when the field is gone.
    if (field.fieldIndex >= 0 && field.fieldIndex < ds->fieldCount()) {
        TField* f = ds->field(field.fieldIndex);
        if (f->fieldName().compare(field.fieldName, Qt::CaseInsensitive) == 0)
            return f;
    }
    TField* f = ds->findField(field.fieldName);
    field.fieldIndex = f ? f->index() : -1;
    return f;
}

QString TCDV::storedValue(TCDVField& field) const
{
    TField* f = datasetField(field);
    // A field that cannot be found, or a closed dataset, reads as empty text.
    if (!f || !m_table->active())
        return QString();
    const QVariant v = f->value();
    // For Memo and Blob a Null value is empty text and text() is not called.
    if (isTextType(f->dataType())) {
        if (v.isNull())
            return QString();
        try {
            return f->text();
        } catch (const RazError&) {
            return v.toString(); // a stored text that does not decrypt is compared as it is
        }
    }
    // Other types use the text formatValue produces, so rules compare against that form rather
    // than the raw variant.
    return v.isNull() ? QString() : f->formatValue(v);
}

QString TCDV::fieldValue(TCDVField& field) const
{
    // A pending value set by ControlChanged shadows the dataset while that control's change is
    // processed.
    if (field.pendingValue)
        return *field.pendingValue;
    return storedValue(field);
}

QString TCDV::valueOf(const QString& x) const
{
    if (TCDVField* f = m_fields.find(x))
        return fieldValue(*f);
    // Rule parameters may therefore be field names or literals; a literal that matches a field
    // name is read as that field's value.
    return x;
}

void TCDV::writeValue(TCDVField& field, const QString& value)
{
    TField* f = datasetField(field);
    if (!f)
        return;
    // m_writing is saved and restored rather than cleared. A reaction that writes another field
    // during this write leaves the outer field marked again when it returns, and FieldChanged
    // ignores the notice for whichever field is being written.
    TCDVField* previous = m_writing;
    m_writing = &field;
    try {
        if (isTextType(f->dataType()))
            f->setText(value);
        else if (value.isEmpty())
            f->clear();
        else
            f->setValue(value);
    } catch (...) {
        m_writing = previous;
        throw;
    }
    m_writing = previous;
}

bool TCDV::setFieldValue(TCDVField& field, const QString& value)
{
    TDataSet* ds = m_table;
    // A dataset with no record (isEmpty) cannot take a value.
    if (m_readOnly || !ds || !ds->active() || ds->isEmpty())
        return false;
    // The comparison uses the text fieldValue returns, so an unchanged value causes no edit and no
    // reactions. This also ends a cycle in which two fields keep setting each other to the same
    // values.
    if (value == fieldValue(field))
        return false;
    // The dataset enters edit mode even when the write is then skipped for a pending value.
    if (!ds->inEditMode())
        ds->edit();
    bool wrote = false;
    // While a control reports a pending value, the dataset is left alone and only the reactions
    // run.
    if (!field.pendingValue) {
        writeValue(field, value);
        wrote = true;
    }
    runReactions(field);
    return wrote;
}

// ---------------------------------------------------------------- rules

void TCDV::RunSection(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return;
    const TCDVProfile* p = profile();
    const TCDVProfile::Section* s = p ? p->section(trimmed) : nullptr;
    // Only plain sections run; a section that is not plain is ignored here.
    if (s && s->plain)
        runLines(s->lines);
}

void TCDV::ExecuteSection(const QString& name)
{
    RunSection(name);
    Refresh();
}

void TCDV::runLines(const TCDVRuleLines& lines)
{
    // Each line list takes one depth level, so sections and maps that call each other are cut off
    // at kMaxDepth. The RazError thrown there leaves runLines and is logged by the enclosing
    // guard.
    DepthGuard depth(m_depth);
    for (const TCDVRuleLine& line : lines)
        dispatch(line.name, line.items);
}

void TCDV::guard(const QString& label, const std::function<void()>& body)
{
    // Catches everything, from the engine's error type down to any throw at all, so callers go on
    // with their next line; only the label and text reach the log.
    try {
        body();
    } catch (const RazError& e) {
        logError(label, e.text());
    } catch (const std::exception& e) {
        logError(label, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        logError(label, QStringLiteral("Unknown error"));
    }
}

void TCDV::logError(const QString& label, const QString& text)
{
    TCDVErrorLog::instance().write(label, text);
}

void TCDV::dispatch(const QString& action, const QStringList& params)
{
    // The activity text is built before the action is looked up, so an unknown action is still
    // recorded.
    if (m_activityReport) {
        const QString paramText = toCommaText(params);
        try {
            // A formatting failure shows a critical prompt, and the action still runs.
            m_activity << (m_scheme ? m_scheme->activityLine(action, paramText)
                                    : delphiFormat(QStringLiteral("Act: %-20s =%s"), {action, paramText}));
        } catch (const RazError&) {
            Prompt::current().error(QStringLiteral("Critical:") + action + QLatin1Char('=') + paramText);
        }
    }
    const TCDVActionCatalogue::Action body = TCDVActionCatalogue::find(action);
    // An unknown action name shows an error and is skipped; the lines after it still run.
    if (!body) {
        Prompt::current().error(QStringLiteral("Action (") + action + QStringLiteral(") not found."));
        return;
    }
    // Each action guards its own body (and the pairs of a pairwise action);
    // this guard only keeps a stray error from leaving the engine.
    guard(action, [&] { body(*this, action, params); });
}

void TCDV::runStoredActions(TCDVField& field)
{
    // The list is copied before iterating, so an action that registers or removes entries on this
    // field does not disturb the loop. Entries added here run only on the next reaction.
    const QList<TCDVField::Registration> actions = field.actions();
    for (const auto& a : actions)
        dispatch(a.name, a.params);
}

void TCDV::runMaps(TCDVField& field)
{
    const QList<TCDVField::Registration> maps = field.maps();
    for (const auto& m : maps)
        guard(QStringLiteral("actMap"), [&] { evaluateMap(m.name, m.params); });
}

void TCDV::runReactions(TCDVField& field)
{
    // Maps and stored actions share one depth level, so a rule that writes a field whose reactions
    // write back is stopped at kMaxDepth.
    DepthGuard depth(m_depth);
    runMaps(field);
    runStoredActions(field);
}

QString TCDV::mapKey(const QStringList& specs) const
{
    QString key;
    for (const QString& spec : specs) {
        // Example: the specs State:3 and Zip, with State CA and Zip 90210, give CA_90210. A spec
        // naming no field is skipped, a width that is not a number counts as 0, and a value longer
        // than its width is kept whole.
        const int colon = spec.indexOf(QLatin1Char(':'));
        TCDVField* f = m_fields.find(colon < 0 ? spec : spec.left(colon));
        if (!f)
            continue;
        QString value = fieldValue(*f);
        const int width = colon < 0 ? 0 : spec.mid(colon + 1).toInt();
        if (value.size() < width)
            value = value.leftJustified(width, QLatin1Char('_'));
        key += value;
    }
    return key;
}

void TCDV::evaluateMap(const QString& map, const QStringList& specs)
{
    QString key = mapKey(specs);
    // The handler may rewrite the key in place before the lookup.
    if (m_onMapTranslate)
        m_onMapTranslate(*this, map, key);
    runMap(map, key);
}

void TCDV::runMap(const QString& map, const QString& key)
{
    const TCDVProfile* p = profile();
    const TCDVProfile::Section* s = p ? p->section(map) : nullptr;
    // A missing map shows an error, whereas a missing plain section is ignored silently.
    if (!s) {
        Prompt::current().error(QStringLiteral("Map ") + map + QStringLiteral(" was not found."));
        return;
    }
    // Lookup order is the exact key, then ! for any non-empty key, then the ? template, then *; if
    // none exists, nothing runs. For example, an empty key with no exact match and only the
    // entries ! and * runs *.
    if (const TCDVProfile::MapKey* k = s->key(key)) {
        runLines(k->lines);
    } else if (const TCDVProfile::MapKey* any = key.isEmpty() ? nullptr : s->key(QStringLiteral("!"))) {
        runLines(any->lines);
    } else if (const TCDVProfile::MapKey* tmpl = s->key(QStringLiteral("?"))) {
        // The key is a record's value (a county name, a control number): it
        // fills the parameters it stands in after the line is split, so that a
        // blank, comma or quote in it can neither split a parameter nor add one.
        const QString mark = QStringLiteral("[MAPKEY]");
        TCDVRuleLines lines;
        // Each line is copied by value, so the profile's template stays unchanged for the next
        // key. The mark is replaced case-insensitively in the text, the value and every item
        // already split.
        for (TCDVRuleLine l : tmpl->lines) {
            l.text.replace(mark, key, Qt::CaseInsensitive);
            l.value.replace(mark, key, Qt::CaseInsensitive);
            for (QString& item : l.items)
                item.replace(mark, key, Qt::CaseInsensitive);
            lines << l;
        }
        runLines(lines);
    } else if (const TCDVProfile::MapKey* def = s->key(QStringLiteral("*"))) {
        runLines(def->lines);
    }
}

// ---------------------------------------------------------------- changes

void TCDV::ControlChanged(const QString& fieldName, const QString& value, bool refresh)
{
    // Ignored while disabled, and during ValidateRecord, which runs every reaction itself.
    if (!enabled() || m_validating)
        return;
    TCDVField* f = m_fields.find(fieldName);
    if (!f)
        return;
    m_current = f;
    // The pending value lasts only for this call; ClearPending resets it on every exit, including
    // an exception thrown from Refresh.
    f->pendingValue = value;
    struct ClearPending {
        TCDVField* f;
        ~ClearPending() { f->pendingValue.reset(); }
    } clear{f};
    guard(QStringLiteral("ControlChanged"), [&] { runReactions(*f); });
    if (refresh)
        Refresh();
}

void TCDV::FieldChanged(TField* field, bool refresh)
{
    if (!field || !enabled() || m_validating)
        return;
    TCDVField* f = m_fields.find(field->fieldName());
    // The notice for the field that writeValue is writing is dropped, because setFieldValue runs
    // that field's reactions itself.
    if (!f || f == m_writing)
        return;
    m_current = f;
    guard(QStringLiteral("FieldChanged"), [&] { runReactions(*f); });
    if (refresh)
        Refresh();
}

void TCDV::ValidateRecord(bool enforce)
{
    if (!m_table || !m_table->active() || !enabled() || m_validating)
        return;
    m_validating = true;
    // m_enforced stays set after validation ends; only the next ValidateRecord changes it.
    m_enforced = enforce;
    // Resets m_validating on every exit, so a throw from Refresh or from the handler does not
    // leave the engine ignoring every later change.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_validating};
    // Here stored actions run before maps, the reverse of runReactions. Failures are caught by the
    // guards in dispatch and runMaps.
    for (TCDVField* f : m_fields.fields()) {
        runStoredActions(*f);
        runMaps(*f);
    }
    Refresh();
    if (m_onAfterValidation)
        m_onAfterValidation(*this);
}

void TCDV::ClearDisabled()
{
    if (!enabled() || m_readOnly)
        return;
    // Each field is cleared under its own guard, labelled with its name, so one failure does not
    // stop the rest; setFieldValue skips fields that are already empty.
    for (TCDVField* f : m_fields.fields())
        if (f->state() == TCDVFieldState::disabled)
            guard(QStringLiteral("ClearDisabled-") + f->fieldName, [&] { setFieldValue(*f, QString()); });
}

// ---------------------------------------------------------------- validation

bool TCDV::inRange(TCDVField& field, const QString& value)
{
    // With no bounds the value is in range whatever its type, and so is a field not found in the
    // dataset.
    if (field.minimum.isEmpty() && field.maximum.isEmpty())
        return true;
    TField* f = datasetField(field);
    if (!f)
        return true;
    // Each comparison returns <0, 0, >0 of value against a bound; a value
    // that does not convert is out of range.
    std::function<int(const QString&)> cmp;
    switch (f->dataType()) {
    case TFieldType::String:
        // String bounds compare by code unit and are case-sensitive: with minimum B, the value a
        // passes, because lower-case letters sort after upper-case ones.
        cmp = [&](const QString& b) { return value.compare(b); };
        break;
    case TFieldType::SmallInt:
    case TFieldType::Integer:
    case TFieldType::Word: {
        const qint64 v = value.trimmed().toLongLong();
        cmp = [v](const QString& b) {
            const qint64 n = b.trimmed().toLongLong();
            return v < n ? -1 : (v > n ? 1 : 0);
        };
        break;
    }
    case TFieldType::Float:
    case TFieldType::Currency: {
        bool ok = true;
        // An empty value counts as 0, non-empty text that does not convert fails at once, and a
        // bound that does not convert compares as 0.
        const double v = value.trimmed().isEmpty() ? 0.0 : value.trimmed().toDouble(&ok);
        if (!ok)
            return false;
        cmp = [v](const QString& b) {
            const double n = b.trimmed().toDouble();
            return v < n ? -1 : (v > n ? 1 : 0);
        };
        break;
    }
    case TFieldType::Date:
    case TFieldType::DateTime: {
        // An empty date is the zero date, below every bound.
        const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
        // A value that parseDateTime rejects is out of range. A bound that fails to parse falls
        // back to the zero date, so a bad minimum never blocks, while a bad maximum blocks every
        // date after the zero date.
        const QDateTime v = value.trimmed().isEmpty() ? zero : parseDateTime(value);
        if (!v.isValid())
            return false;
        cmp = [v, zero](const QString& b) {
            QDateTime n = b.trimmed().isEmpty() ? zero : parseDateTime(b);
            if (!n.isValid())
                n = zero;
            return v < n ? -1 : (v > n ? 1 : 0);
        };
        break;
    }
    // Fields of any other type are never range-checked.
    default:
        return true;
    }
    // Bounds are inclusive: a value equal to the minimum or the maximum passes.
    if (!field.minimum.isEmpty() && cmp(field.minimum) < 0)
        return false;
    if (!field.maximum.isEmpty() && cmp(field.maximum) > 0)
        return false;
    return true;
}

bool TCDV::validateField(TCDVField& field, bool paint)
{
    bool valid = true;
    QString message;
    TCDVFieldState shown = field.state();
    // A read-only field is always valid and shows as disabled, or as hidden when its state is
    // hidden; its value is not checked.
    if (field.readOnly) {
        shown = field.state() == TCDVFieldState::hidden ? TCDVFieldState::hidden : TCDVFieldState::disabled;
    } else if (field.state() == TCDVFieldState::required || field.state() == TCDVFieldState::optional) {
        const QString value = fieldValue(field);
        const bool failed = field.checkFailed();
        const bool rangeOk = inRange(field, value);
        const int len = int(value.size());
        // A length limit of 0 or less means no limit, and lengths count UTF-16 code units.
        // Example: with minLength 3 and maxLength 5, the value AB fails.
        const bool lengthOk = (field.minLength <= 0 || len >= field.minLength) && (field.maxLength <= 0 || len <= field.maxLength);
        // A required field fails with one message for any cause, an empty value included. An
        // optional field takes its message from the first failing check, in the order checkFailed,
        // range, length.
        if (field.state() == TCDVFieldState::required) {
            valid = !failed && !value.isEmpty() && rangeOk && lengthOk;
            if (!valid)
                message = field.fieldName + QStringLiteral(": requirement was failed.");
        } else if (failed) {
            valid = false;
            message = field.fieldName + QStringLiteral(": other validation was failed.");
        } else if (!rangeOk) {
            valid = false;
            message = field.fieldName + QStringLiteral(": Data is out of range.");
        } else if (!lengthOk) {
            valid = false;
            message = field.fieldName + QStringLiteral(": Data length requirement not met.");
        }
    }
    // Results are stored even when nothing is painted; InvalidFieldMessages reads them later.
    field.valid = valid;
    field.message = message;
    if (paint) {
        TCDVScheme::Look look = TCDVScheme::Look::Valid;
        if (shown == TCDVFieldState::hidden)
            look = TCDVScheme::Look::Hidden;
        else if (shown == TCDVFieldState::disabled)
            look = TCDVScheme::Look::Disabled;
        else if (!valid)
            look = TCDVScheme::Look::Invalid;
        // Label controls use their own colour set. Without a scheme, labels turn Maroon when
        // invalid and other controls use the defaults of TCDVColor.
        static const TCDVColor defaultColors;
        static const TCDVColor defaultLabelColors = [] {
            TCDVColor c;
            c.ColorInvalid = wincolor::clMaroon;
            return c;
        }();
        const TCDVColor& colors = m_scheme ? m_scheme->Colors : defaultColors;
        const TCDVColor& labelColors = m_scheme ? m_scheme->LabelColors : defaultLabelColors;
        for (const auto& c : field.controls) {
            if (ICDVInterface* i = c->control()) {
                const bool label = i->kind() == cdvkind::Label;
                i->setState(shown, colorFromWindows(TCDVScheme::colorOf(label ? labelColors : colors, look)));
            }
        }
        // changed is cleared only when painting, so a validation without painting leaves it set.
        field.changed = false;
    }
    return valid;
}

void TCDV::Refresh()
{
    if (!m_table)
        return;
    // Every registered container starts at 0, so containers whose fields have all become valid are
    // reset too.
    m_errors.clear();
    QHash<TCDVContainer*, int> counts;
    for (int i = 0; i < m_containers.count(); ++i)
        counts.insert(m_containers.at(i), 0);
    int failCount = 0;
    QSet<TCDVContainer*> holding;
    for (const auto& f : m_fields) {
        if (validateField(*f, true))
            continue;
        ++failCount;
        m_errors << f->message;
        // The set is rebuilt for each field, so a field with several controls in one container
        // adds only one to that container's count.
        holding.clear();
        for (const auto& c : f->controls)
            for (TCDVContainer* container : c->containers())
                holding.insert(container);
        for (TCDVContainer* container : std::as_const(holding))
            ++counts[container];
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        it.key()->setInvalidCount(it.value());
    // failCount equals the number of messages added to m_errors in this pass.
    if (m_onRecordValidationReport)
        m_onRecordValidationReport(*this, m_table, failCount);
    Q_EMIT validationChanged(this);
}

void TCDV::RefreshControls(const QString& fieldNames)
{
    // Only repaints: m_errors, the container counts and the events are not updated.
    for (const QString& name : parseCommaText(fieldNames))
        if (TCDVField* f = m_fields.find(name))
            validateField(*f, true);
}

bool TCDV::GetErrors(QStringList* list) const
{
    if (list)
        *list = m_errors;
    // Returns true while disabled even if the last refresh found errors, though the list still
    // receives them.
    return !enabled() || m_errors.isEmpty();
}

bool TCDV::InvalidFieldMessages(const QString& fieldNames, QStringList& out) const
{
    bool none = true;
    for (const QString& name : parseCommaText(fieldNames)) {
        TCDVField* f = m_fields.find(name);
        if (!f || f->valid)
            continue;
        none = false;
        QString caption;
        bool hasLabel = false;
        // The first Label control's text property is the caption; a field with no label is named
        // by its field name instead.
        for (const auto& c : f->controls) {
            ICDVInterface* i = c->control();
            if (i && i->kind() == cdvkind::Label) {
                caption = i->control()->property("text").toString();
                hasLabel = true;
                break;
            }
        }
        out << (hasLabel ? caption + QStringLiteral(" is invalid")
                         : QStringLiteral("Field:") + f->fieldName + QStringLiteral(" is invalid"));
    }
    // True means every named field was valid or unknown.
    return none;
}

int TCDV::ContainerInvalidCount(QObject* control) const
{
    if (!enabled())
        return 0;
    const TCDVContainer* c = m_containers.find(control);
    // A negative count is reported as 0.
    return c ? qMax(0, c->invalidCount()) : 0;
}

// ---------------------------------------------------------------- diagnostics

bool TCDV::diagnosticMode()
{
    // An override set through setDiagnosticMode takes precedence over the file.
    if (diagnosticOverride())
        return *diagnosticOverride();
    // When ZAZAVizavidivav::exists() is false the ini file is never read.
    if (!ZAZAVizavidivav::exists())
        return false;
    const QString value = app().namedIni(QStringLiteral("programmer.ini"))
                              ->readText(QStringLiteral("validationlist"), QString(), QStringLiteral("CONFIG"));
    // Only the first character counts, so True, yes and T all switch the mode on, while an empty
    // value does not.
    return !value.isEmpty() && QStringLiteral("TtYy").contains(value[0]);
}

void TCDV::setDiagnosticMode(std::optional<bool> on)
{
    diagnosticOverride() = on;
}

} // namespace raz
