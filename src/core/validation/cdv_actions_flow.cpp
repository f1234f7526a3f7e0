// Rule actions of flow, maps, look-ups, explosions and windows.
#include "validation/cdv_actions.h"

#include "app/raz_error.h"
#include "data/field.h"
#include "data/query.h"
#include "validation/cdv.h"
#include "validation/cdv_combo_item_list.h"
#include "validation/cdv_interface.h"

#include <QMetaProperty>
#include <QObject>
#include <QQueue>

namespace raz::cdvaction {

namespace {

void setValidateType(TCDVField& f, TCDVValidateType type)
{
    // A field may have several controls; each one that exposes an interface gets the type.
    for (const auto& c : f.controls)
        if (ICDVInterface* i = c->control())
            i->setValidateType(type);
}

// The explosions register on their field and make its controls report on
// exit; their off switch makes them report every change again.
TCDVField* switchToOnExit(TCDV& e, const QString& action, const QStringList& p)
{
    // The field is looked up on its own because registeredField returns nullptr on the off switch,
    // and the controls must still go back to cvtImmediate then.
    TCDVField* f = p.isEmpty() ? nullptr : e.findField(p[0]);
    TCDVField* registered = registeredField(e, action, p);
    if (f)
        setValidateType(*f, registered ? TCDVValidateType::cvtOnExit : TCDVValidateType::cvtImmediate);
    return registered;
}

// The value of a key in "key=value" lines (keys without regard to case); empty when absent.
QString listValue(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        // The line splits at its first '=', so values may contain '='. The first matching line
        // wins: "Make=A=B" with key make gives "A=B".
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && sameText(line.left(eq), key))
            return line.mid(eq + 1);
    }
    return QString();
}

// A component by name among the objects below owner (breadth first, names
// without regard to case).
QObject* findComponent(QObject* owner, const QString& name)
{
    // The search is breadth first, so a shallower object wins over a deeper one with the same
    // name. The owner itself is never matched.
    QQueue<QObject*> queue;
    queue.enqueue(owner);
    while (!queue.isEmpty()) {
        for (QObject* child : queue.dequeue()->children()) {
            if (sameText(child->objectName(), name))
                return child;
            queue.enqueue(child);
        }
    }
    return nullptr;
}

void setCaptionOrHint(TCDV& e, const QStringList& p, bool caption)
{
    // This needs exactly three parameters: the field, a control name or "*" for all its controls,
    // and the text.
    if (p.size() != 3)
        return;
    TCDVField* f = e.findField(p[0]);
    if (!f)
        return;
    for (const auto& c : f->controls) {
        ICDVInterface* i = c->control();
        if (!i || (p[1] != QLatin1String("*") && !sameText(i->name(), p[1])))
            continue;
        if (caption)
            i->setCaption(p[2]);
        else
            i->setHint(p[2]);
    }
}

} // namespace

bool setPublishedProperty(QObject* object, const QString& property, const QString& value)
{
    const QMetaObject* mo = object->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty prop = mo->property(i);
        if (!sameText(QString::fromLatin1(prop.name()), property))
            continue;
        const int type = prop.metaType().id();
        // Enums and Booleans take TRUE or FALSE in any case, or an integer; any other text throws.
        // For a Boolean, "2" writes true.
        if (prop.isEnumType() || type == QMetaType::Bool) {
            qint64 n = 0;
            if (sameText(value.trimmed(), QStringLiteral("TRUE"))) {
                n = 1;
            } else if (!sameText(value.trimmed(), QStringLiteral("FALSE"))) {
                bool ok = false;
                n = value.trimmed().toLongLong(&ok);
                if (!ok)
                    throw RazError(QStringLiteral("'%1' is not a valid integer value").arg(value));
            }
            QVariant v = type == QMetaType::Bool ? QVariant(n != 0) : QVariant(int(n));
            // A plain enum converts the int to its own meta type before writing, while flag enums
            // are written as the plain int.
            if (prop.isEnumType() && !prop.isFlagType())
                v.convert(prop.metaType());
            prop.write(object, v);
        } else if (type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong
                   || type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort
                   || type == QMetaType::Long || type == QMetaType::ULong) {
            // The conversion is unchecked, so non-numeric text writes 0.
            prop.write(object, QVariant(value.trimmed().toLongLong()));
        }
        // This returns true on a name match even when the property's kind is left unwritten, which
        // also stops actSetControl's showbutton fallback.
        return true;
    }
    return false;
}

// ---------------------------------------------------------------- flow

void actRun(TCDV& e, const QString&, const QStringList& p)
{
    // Sections run in parameter order.
    for (const QString& section : p)
        e.RunSection(section);
}

void actDataChange(TCDV& e, const QString& action, const QStringList& p)
{
    TCDVField* f = registeredField(e, action, p);
    // Sections run only when the current value differs exactly from the stored value.
    if (f && e.fieldValue(*f) != e.storedValue(*f))
        for (int i = 1; i < p.size(); ++i)
            e.RunSection(p[i]);
}

void actMapByLength(TCDV& e, const QString& action, const QStringList& p)
{
    TCDVField* f = registeredField(e, action, p);
    if (!f)
        return;
    const int length = int(e.fieldValue(*f).size());
    // Parameters after p[0] pair a condition with a section. The condition's first character is <,
    // > or @ (equal), and the rest is a number. At length 5, "<6" and "@5" run and ">5" does not;
    // an unknown operator or a trailing unpaired parameter runs nothing.
    for (int i = 1; i + 1 < p.size(); i += 2) {
        const QString& cond = p[i];
        if (cond.isEmpty())
            continue;
        const int n = cond.mid(1).trimmed().toInt();
        const QChar op = cond[0];
        if ((op == QLatin1Char('<') && length < n) || (op == QLatin1Char('>') && length > n)
            || (op == QLatin1Char('@') && length == n))
            e.RunSection(p[i + 1]);
    }
}

void actMap(TCDV& e, const QString&, const QStringList& p)
{
    if (p.isEmpty())
        return;
    // The first ':' section of each spec names a field. Every such field records the map under
    // p[0] with all the specs, and then the map is evaluated once straight away.
    const QStringList specs = p.mid(1);
    for (const QString& spec : specs)
        if (TCDVField* f = e.findField(spec.section(QLatin1Char(':'), 0, 0)))
            f->addMap(p[0], specs);
    e.evaluateMap(p[0], specs);
}

void actIndirectMap(TCDV& e, const QString& action, const QStringList& p)
{
    // Two or three parameters lack the database or statement and throw; one parameter is the off
    // switch.
    if (p.size() == 2 || p.size() == 3)
        throw RazError(QStringLiteral("Missing parameter for %1").arg(action));
    TCDVField* f = registeredField(e, action, p);
    if (!f)
        return;
    // With exactly four parameters the query gets the field's own value, and with a fifth it gets
    // valueOf(p[4]). Only the first query parameter is bound.
    const QString param = p.size() == 4 ? e.fieldValue(*f) : e.valueOf(p[4]);
    TQuery q(p[2], p[3]);
    if (!q.paramNames().isEmpty())
        q.setParam(q.paramNames().constFirst(), param);
    q.open();
    // When there is no row or no column, an empty key is passed to runMap.
    const QString key = !q.eof() && q.fieldCount() > 0 ? q.field(0)->asString() : QString();
    q.close();
    // The map is the one named like the database parameter, looked up without OnMapTranslate.
    e.runMap(p[2], key);
}

void actUnMap(TCDV& e, const QString&, const QStringList& p)
{
    if (p.isEmpty())
        return;
    for (TCDVField* f : e.fields().fields()) {
        // "*" removes every map except those named after it. Otherwise only the map p[0] is
        // removed, from every field.
        if (p[0] == QLatin1String("*"))
            f->removeMapsExcept(p.mid(1));
        else
            f->removeMap(p[0]);
    }
}

// ---------------------------------------------------------------- look-ups

void actSetQuery(TCDV& e, const QString&, const QStringList& p)
{
    // Parameters are the field, the list, an optional param and an optional SQL. OnSetQuery may
    // rename the list before it is looked up, and an unknown list ends the action quietly.
    if (p.size() < 2 || p.size() > 4)
        throw RazError(QStringLiteral("Incorrect number of parameter for actSetQuery"));
    QString listName = p[1];
    if (e.OnSetQuery())
        e.OnSetQuery()(e, listName);
    TCDVComboItem* list = e.ComboList() ? e.ComboList()->find(listName) : nullptr;
    if (!list)
        return;
    if (p.size() == 4 && p[3] != list->SQL())
        list->setSQL(p[3]);
    if (p.size() >= 3 && p[2] != list->Param())
        list->setParam(p[2]);
    TCDVField* f = e.findField(p[0]);
    if (!f)
        return;
    // Unless the list is editable, a current value that is not among its codes is cleared before
    // the controls are bound.
    if (list->ComboType() != TCDVComboType::cbtEditable && list->indexOfCode(e.fieldValue(*f)) < 0)
        e.setFieldValue(*f, QString());
    for (const auto& c : f->controls)
        list->bind(c->control());
}

void actVINExplosion(TCDV& e, const QString& action, const QStringList& p)
{
    TCDVField* vin = switchToOnExit(e, action, p);
    // This runs only when the VIN field is the engine's current field and its value differs from
    // the stored value.
    if (!vin || e.currentField() != vin)
        return;
    const QString value = e.fieldValue(*vin);
    if (value == e.storedValue(*vin))
        return;
    QStringList values;
    if (!e.ReadOnly() && e.OnVINExplosion())
        e.OnVINExplosion()(e, value, values);
    for (int i = 1; i < p.size(); ++i) {
        // Each later parameter is target=key. A key missing from the handler's lines clears the
        // target, and without a handler every target is cleared.
        const QString target = p[i].section(QLatin1Char('='), 0, 0);
        const QString key = p[i].section(QLatin1Char('='), 1);
        e.guard(action, [&] {
            if (TCDVField* t = e.findField(target))
                e.setFieldValue(*t, listValue(values, key));
        });
    }
}

void actZipExplosion(TCDV& e, const QString& action, const QStringList& p)
{
    // Two parameters lack the state field and throw; one is the off switch.
    if (p.size() == 2)
        throw RazError(QStringLiteral("Missing parameter for %1").arg(action));
    TCDVField* zip = switchToOnExit(e, action, p);
    if (!zip)
        return;
    const QString zipValue = e.fieldValue(*zip);
    if (zipValue == e.storedValue(*zip))
        return;
    TCDVField* city = e.findField(p[1]);
    TCDVField* state = e.findField(p[2]);
    TCDVField* county = p.size() > 3 ? e.findField(p[3]) : nullptr;
    QStringList cities;
    int cityIndex = -1;
    // A non-empty current city is seeded as item 0, so it stays selected unless the handler
    // changes the index.
    if (city) {
        const QString current = e.fieldValue(*city);
        if (!current.isEmpty()) {
            cities << current;
            cityIndex = 0;
        }
    }
    // Values are written only when the zip field is current, but the city controls below are
    // refilled either way. The state defaults to p[4].
    if (e.currentField() == zip) {
        QString aState = p.value(4);
        QString aCounty;
        if (!e.ReadOnly() && e.OnZipExplosion())
            e.OnZipExplosion()(e, zipValue, cities, aState, aCounty, cityIndex);
        // A single city is selected even if the handler left the index at -1.
        if (cities.size() == 1)
            cityIndex = 0;
        if (city)
            e.setFieldValue(*city, cityIndex < 0 ? QString() : cities.value(cityIndex));
        if (state)
            e.setFieldValue(*state, aState);
        if (county)
            e.setFieldValue(*county, aCounty);
    }
    if (!city)
        return;
    for (const auto& c : city->controls) {
        ICDVInterface* i = c->control();
        // Only list controls are refilled. Combo boxes also get descriptions and the selection,
        // while radio groups get values but no selection.
        auto* list = dynamic_cast<ICDVListControl*>(i);
        if (!list)
            continue;
        if (i->kind() == cdvkind::ComboBox) {
            list->setItems(cities);
            list->setDescriptions(cities);
            list->setItemIndex(cityIndex);
        } else if (i->kind() == cdvkind::RadioGroup) {
            list->setItems(cities);
            list->setValues(cities);
        }
    }
}

// ---------------------------------------------------------------- windows

void actShowContainer(TCDV& e, const QString&, const QStringList& p)
{
    for (const QString& name : p)
        if (TCDVContainer* c = e.containers().find(name))
            c->setVisible(true);
}

void actHideContainer(TCDV& e, const QString&, const QStringList& p)
{
    for (const QString& name : p)
        if (TCDVContainer* c = e.containers().find(name))
            c->setVisible(false);
}

void actContainerCaption(TCDV& e, const QString&, const QStringList& p)
{
    // Parameters pair a container name with a caption, and an odd trailing name is ignored.
    for (int i = 0; i + 1 < p.size(); i += 2)
        if (TCDVContainer* c = e.containers().find(p[i]))
            c->setCaption(p[i + 1]);
}

void actFocusTabSheet(TCDV& e, const QString&, const QStringList& p)
{
    if (TCDVContainer* c = p.isEmpty() ? nullptr : e.containers().find(p[0]))
        c->focusPage();
}

void actSetCaption(TCDV& e, const QString&, const QStringList& p)
{
    setCaptionOrHint(e, p, true);
}

void actSetHint(TCDV& e, const QString&, const QStringList& p)
{
    setCaptionOrHint(e, p, false);
}

void actSetControl(TCDV& e, const QString&, const QStringList& p)
{
    if (p.size() < 3 || !e.window())
        return;
    QObject* target = e.window();
    // The dotted path is walked one component at a time, each searched below the previous one. A
    // missing step throws with the whole path.
    for (const QString& name : p[0].split(QLatin1Char('.'))) {
        target = findComponent(target, name.trimmed());
        if (!target)
            throw RazError(QStringLiteral("Component %1 not found").arg(p[0]));
    }
    if (setPublishedProperty(target, p[1], p[2]))
        return;
    // This is reached only when no property matched. showbutton goes to the control interface if
    // the target has one; other unknown properties are ignored.
    if (sameText(p[1], QStringLiteral("showbutton")))
        if (auto* control = dynamic_cast<ICDVInterface*>(target))
            control->showButton(sameText(p[2].trimmed(), QStringLiteral("True")));
}

void actSetFlag(TCDV& e, const QString&, const QStringList& p)
{
    // This needs exactly two parameters, the property and the value, which are set on the engine
    // itself. The return value is ignored, so an unknown name does nothing.
    if (p.size() == 2)
        setPublishedProperty(&e, p[0], p[1]);
}

} // namespace raz::cdvaction
