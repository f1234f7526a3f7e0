// Rule actions on fields: states, bounds, values, group rules and checks.
#include "validation/cdv_actions.h"

#include "app/raz_error.h"
#include "data/field.h"
#include "data/query.h"
#include "validation/cdv.h"

namespace raz::cdvaction {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TCDVField* registeredField(TCDV& e, const QString& action, const QStringList& p)
{
    // A single parameter is the off switch: it removes the rule from the field and returns nullptr
    // so the caller stops. With two or more parameters, the whole list p is stored on the field
    // under the action name.
    TCDVField* f = p.isEmpty() ? nullptr : e.findField(p[0]);
    if (!f)
        return nullptr;
    if (p.size() == 1) {
        f->unregisterAction(action);
        return nullptr;
    }
    f->registerAction(action, p);
    return f;
}

namespace {

// The fields named in a list; "*" stands for every field, names that are no field are skipped.
QList<TCDVField*> fieldsOf(TCDV& e, const QStringList& names)
{
    QList<TCDVField*> out;
    for (const QString& name : names) {
        // A "*" anywhere returns the whole field list at once and drops any fields gathered before
        // it, so {"A","*"} yields every field once.
        if (name == QLatin1String("*"))
            return e.fields().fields();
        if (TCDVField* f = e.findField(name))
            out << f;
    }
    return out;
}

void setStates(TCDV& e, const QStringList& p, TCDVFieldState state)
{
    for (TCDVField* f : fieldsOf(e, p))
        f->setState(state);
}

// The first column of the first row of a statement, as an integer (0 when
// there is no row or the value is no number); parameters set in order, as
// text, from the values of the given sources.
qint64 queryNumber(TCDV& e, const QString& database, const QString& statement, const QStringList& sources)
{
    TQuery q(database, statement);
    const QStringList names = q.paramNames();
    // Parameters are bound by position. Unmatched statement parameters stay unset, and extra
    // sources are ignored.
    for (int i = 0; i < names.size() && i < sources.size(); ++i)
        q.setParam(names[i], e.valueOf(sources[i]));
    q.open();
    qint64 n = 0;
    if (!q.eof() && q.fieldCount() > 0) {
        const QVariant v = q.field(0)->value();
        bool ok = false;
        // An integer is tried first. If that fails, the trimmed text is read as a double and
        // truncated, so "12.7" gives 12 and "abc" gives 0.
        n = v.toLongLong(&ok);
        if (!ok)
            n = qint64(v.toString().trimmed().toDouble());
    }
    q.close();
    return n;
}

enum class Group { AllOrNothing, OnlyOneOf, OnlyOneOfOptional };

void groupRule(TCDV& e, const QString& action, const QStringList& p, Group kind)
{
    if (p.size() == 1) {
        // Off switch: every field of F's stored list drops the rule and becomes optional.
        TCDVField* f = e.findField(p[0]);
        // There is nothing to undo when the field is unknown or never registered this rule.
        const int i = f ? f->actionIndex(action) : -1;
        if (i < 0)
            return;
        // The off switch works from the list stored when the rule was registered, not from the
        // current parameters.
        const QStringList stored = f->actions()[i].params;
        for (TCDVField* g : fieldsOf(e, stored)) {
            g->unregisterAction(action);
            g->setState(TCDVFieldState::optional);
        }
        return;
    }
    const QList<TCDVField*> listed = fieldsOf(e, p);
    for (TCDVField* f : listed) {
        f->registerAction(action, p);
        // Passing false clears the flag. listCheck sets this same flag to true when a value breaks
        // its rule, so group rules act through field states instead.
        f->setStatus(action, false);
    }
    // A single parameter has already returned, so this only stops an empty list.
    if (p.size() < 2)
        return;
    int filled = 0;
    for (TCDVField* f : listed)
        filled += e.fieldValue(*f).isEmpty() ? 0 : 1;
    for (TCDVField* f : listed) {
        const bool empty = e.fieldValue(*f).isEmpty();
        switch (kind) {
        case Group::AllOrNothing:
            // Example with three listed fields: 0 or 3 filled leaves all optional, while 1 or 2
            // filled makes all three required, the filled ones included.
            f->setState(filled == 0 || filled == listed.size() ? TCDVFieldState::optional : TCDVFieldState::required);
            break;
        case Group::OnlyOneOf:
        case Group::OnlyOneOfOptional:
            // Example with A, B and C where only B is filled: B becomes optional and A and C
            // disabled. With none filled, all become required under OnlyOneOf and optional under
            // OnlyOneOfOptional.
            if (!empty)
                f->setState(TCDVFieldState::optional);
            else if (filled > 0)
                f->setState(TCDVFieldState::disabled);
            else
                f->setState(kind == Group::OnlyOneOf ? TCDVFieldState::required : TCDVFieldState::optional);
            break;
        }
    }
}

void listCheck(TCDV& e, const QString& action, const QStringList& p, bool limit)
{
    // Parameter 0 is the field and the rest are the list. The comparison ignores case and stops at
    // the first match.
    TCDVField* f = registeredField(e, action, p);
    if (!f)
        return;
    const QString value = e.fieldValue(*f);
    bool listed = false;
    for (int i = 1; i < p.size() && !listed; ++i)
        listed = sameText(value, p[i]);
    // With limit, the flag is raised when the value is not listed; without it, the flag is raised
    // when the value is listed.
    f->setStatus(action, limit ? !listed : listed);
}

void queryCheck(TCDV& e, const QString& action, const QStringList& p, bool limit)
{
    // Exactly two parameters (field and database, no statement) throws. One parameter is still the
    // off switch, and three or more go on.
    if (p.size() == 2)
        throw RazError(QStringLiteral("Missing parameter for %1").arg(action));
    TCDVField* f = registeredField(e, action, p);
    if (!f)
        return;
    const qint64 n = queryNumber(e, p[1], p[2], p.mid(3));
    // If the statement returns 3, actLimitToQuery passes and actNotInQuery fails. A result of 0 or
    // no row does the reverse.
    f->setStatus(action, limit ? n == 0 : n != 0);
}

// Runs body for each pair of a pairwise action, each in its own guard.
template <typename Body>
void pairs(TCDV& e, const QString& action, const QStringList& p, bool sourceFirst, Body body)
{
    // The loop steps by two, and an odd trailing name gets an empty partner from value(). For
    // "A,X" with sourceFirst false, the source is X, the destination is A and the guard key is
    // action-X-A.
    for (int i = 0; i < p.size(); i += 2) {
        const QString first = p[i];
        const QString second = p.value(i + 1);
        const QString source = sourceFirst ? first : second;
        const QString dest = sourceFirst ? second : first;
        e.guard(action + QLatin1Char('-') + source + QLatin1Char('-') + dest, [&] { body(source, dest); });
    }
}

} // namespace

// ---------------------------------------------------------------- states

void actRequire(TCDV& e, const QString&, const QStringList& p)
{
    setStates(e, p, TCDVFieldState::required);
}

void actOptional(TCDV& e, const QString&, const QStringList& p)
{
    setStates(e, p, TCDVFieldState::optional);
}

void actDisable(TCDV& e, const QString& action, const QStringList& p)
{
    for (TCDVField* f : fieldsOf(e, p)) {
        f->setState(TCDVFieldState::disabled);
        // Clearing happens only under cdaClearImmediate, and each clear runs in a guard keyed by
        // the action name alone.
        if (e.DisableAction() == TCDVDisableAction::cdaClearImmediate)
            e.guard(action, [&] { e.setFieldValue(*f, QString()); });
    }
}

void actHidden(TCDV& e, const QString&, const QStringList& p)
{
    setStates(e, p, TCDVFieldState::hidden);
}

void actReadOnly(TCDV& e, const QString&, const QStringList& p)
{
    if (e.ReadOnly() || p.isEmpty())
        return;
    // Parameter 0 sets the starting flag: TRUE in any case gives true, any other text gives false.
    // Each "*" applies the current flag to every field and then inverts it, so TRUE,*,B makes
    // every field read-only and then B writable.
    bool flag = sameText(p[0], QStringLiteral("TRUE"));
    for (int i = 1; i < p.size(); ++i) {
        if (p[i] == QLatin1String("*")) {
            for (TCDVField* f : e.fields().fields())
                f->readOnly = flag;
            flag = !flag;
        } else if (TCDVField* f = e.findField(p[i])) {
            f->readOnly = flag;
        }
    }
}

void actRange(TCDV& e, const QString&, const QStringList& p)
{
    TCDVField* f = p.isEmpty() ? nullptr : e.findField(p[0]);
    if (!f)
        return;
    // Bounds are resolved through the engine's valueOf, and a missing parameter clears its bound.
    f->minimum = p.size() > 1 ? e.valueOf(p[1]) : QString();
    f->maximum = p.size() > 2 ? e.valueOf(p[2]) : QString();
}

void actLength(TCDV& e, const QString&, const QStringList& p)
{
    TCDVField* f = p.isEmpty() ? nullptr : e.findField(p[0]);
    if (!f)
        return;
    // Missing or non-numeric lengths become 0 through toInt.
    f->minLength = p.value(1).trimmed().toInt();
    f->maxLength = p.size() > 2 ? p[2].trimmed().toInt() : 0;
}

void actSetFieldMask(TCDV& e, const QString&, const QStringList& p)
{
    TCDVField* f = p.isEmpty() ? nullptr : e.findField(p[0]);
    // The mask is set only when the rule field has a dataset field behind it. A missing mask
    // parameter clears the mask.
    if (TField* field = f ? e.datasetField(*f) : nullptr)
        field->setEditMask(p.size() > 1 ? p[1] : QString());
}

void actMainField(TCDV& e, const QString&, const QStringList& p)
{
    e.fields().moveToFront(p);
}

void actValidate(TCDV& e, const QString&, const QStringList& p)
{
    for (TCDVField* f : fieldsOf(e, p))
        e.validateField(*f, false);
}

// ---------------------------------------------------------------- values

void actSetValueTo(TCDV& e, const QString& action, const QStringList& p)
{
    // Pairs are destination then source. A source that names a field copies that field's value.
    // Any other text is taken literally and, when the engine is not read-only, goes to
    // OnSetValueTo, which may rewrite it before it is stored.
    pairs(e, action, p, false, [&](const QString& source, const QString& dest) {
        TCDVField* f = e.findField(dest);
        if (!f)
            return;
        QString value;
        if (TCDVField* s = e.findField(source)) {
            value = e.fieldValue(*s);
        } else {
            value = source;
            if (!e.ReadOnly() && e.OnSetValueTo())
                e.OnSetValueTo()(e, value);
        }
        e.setFieldValue(*f, value);
    });
}

void actSetEmptyTo(TCDV& e, const QString& action, const QStringList& p)
{
    pairs(e, action, p, false, [&](const QString& source, const QString& dest) {
        TCDVField* f = e.findField(dest);
        // This fills only an empty destination, with the source resolved through valueOf.
        if (f && e.fieldValue(*f).isEmpty())
            e.setFieldValue(*f, e.valueOf(source));
    });
}

void actCopyFromTo(TCDV& e, const QString& action, const QStringList& p)
{
    // Pairs are source then destination. A field source registers the pair on itself with its flag
    // cleared, and the destination is revalidated only when setFieldValue returns true.
    pairs(e, action, p, true, [&](const QString& source, const QString& dest) {
        TCDVField* f = e.findField(dest);
        if (!f)
            return;
        if (TCDVField* s = e.findField(source)) {
            s->registerAction(action, {source, dest});
            s->setStatus(action, false);
        }
        if (e.setFieldValue(*f, e.valueOf(source)))
            e.validateField(*f, false);
    });
}

void actClear(TCDV& e, const QString& action, const QStringList& p)
{
    for (const QString& name : p)
        e.guard(action + QLatin1Char('-') + name, [&] {
            if (TCDVField* f = e.findField(name))
                e.setFieldValue(*f, QString());
        });
}

void actClearIf(TCDV& e, const QString& action, const QStringList& p)
{
    // The value must equal p[1] exactly, with case counting, unlike listCheck. A missing p[1]
    // compares with an empty string.
    e.guard(action + QLatin1Char('-') + p.value(1), [&] {
        TCDVField* f = p.isEmpty() ? nullptr : e.findField(p[0]);
        if (f && e.fieldValue(*f) == p.value(1))
            e.setFieldValue(*f, QString());
    });
}

void actNoOfOccurance(TCDV& e, const QString& action, const QStringList& p)
{
    if (p.isEmpty())
        return;
    int count = 0;
    // p[0] is the target and the rest are counted. With B filled and C empty, "T,B,C" stores "1"
    // in T, and each counted field registers the full list.
    for (TCDVField* f : fieldsOf(e, p.mid(1))) {
        f->registerAction(action, p);
        count += e.fieldValue(*f).isEmpty() ? 0 : 1;
    }
    if (TCDVField* target = e.findField(p[0]))
        e.setFieldValue(*target, QString::number(count));
}

void actRemoveOccurance(TCDV& e, const QString&, const QStringList& p)
{
    for (TCDVField* f : fieldsOf(e, p.mid(1)))
        f->unregisterAction(QStringLiteral("actNoOfOccurance"));
}

// ---------------------------------------------------------------- group rules

void actAllOrNothing(TCDV& e, const QString& action, const QStringList& p)
{
    groupRule(e, action, p, Group::AllOrNothing);
}

void actOnlyOneOf(TCDV& e, const QString& action, const QStringList& p)
{
    groupRule(e, action, p, Group::OnlyOneOf);
}

void actOnlyOneOfOptional(TCDV& e, const QString& action, const QStringList& p)
{
    groupRule(e, action, p, Group::OnlyOneOfOptional);
}

// ---------------------------------------------------------------- checks

void actLimitTo(TCDV& e, const QString& action, const QStringList& p)
{
    listCheck(e, action, p, true);
}

void actNotInListOf(TCDV& e, const QString& action, const QStringList& p)
{
    listCheck(e, action, p, false);
}

void actLimitToQuery(TCDV& e, const QString& action, const QStringList& p)
{
    queryCheck(e, action, p, true);
}

void actNotInQuery(TCDV& e, const QString& action, const QStringList& p)
{
    queryCheck(e, action, p, false);
}

void actCustom(TCDV& e, const QString&, const QStringList& p)
{
    if (p.isEmpty())
        return;
    // The key joins actCustom and p[0], so different custom checks on the same fields are kept
    // apart. A single parameter removes that key from every field.
    const QString rule = QStringLiteral("actCustom") + p[0];
    if (p.size() == 1) {
        for (TCDVField* f : e.fields().fields())
            f->unregisterAction(rule);
        return;
    }
    // valid starts true, so without a handler, or in a read-only engine, the listed fields pass.
    bool valid = true;
    if (!e.ReadOnly() && e.OnCustomValidation())
        e.OnCustomValidation()(e, p[0], valid);
    for (TCDVField* f : fieldsOf(e, p.mid(1))) {
        f->registerAction(rule, p);
        f->setStatus(rule, !valid);
    }
}

} // namespace raz::cdvaction
