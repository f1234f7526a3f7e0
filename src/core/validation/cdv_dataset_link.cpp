/*
 * Connects a dataset to its encryption base and its validation engines. After opening,
 * installText() hooks the text getter and setter of each named encrypted field to the current
 * base, and destroying that base removes the hooks. Around a scroll, active engines are suspended,
 * then resumed and revalidated; before a post, engines set to clear on post clear their disabled
 * fields. All three steps do nothing while the dataset's controls are disabled, and engines are
 * held by QPointer and pruned as they die.
 */
#include "validation/cdv_dataset_link.h"

#include "data/cdv_enc_base.h"
#include "data/dataset.h"
#include "validation/cdv.h"

namespace raz {

TCDVDataSetLink::TCDVDataSetLink(TDataSet& dataSet, Scope scope) : m_dataSet(dataSet), m_scope(scope) {}

TCDVDataSetLink::~TCDVDataSetLink()
{
    QObject::disconnect(m_encBaseGone);
}

void TCDVDataSetLink::setEncBase(TCDVEncBase* encBase)
{
    if (encBase == m_encBase)
        return;
    // Closing first means the fields are hooked to the new base only at the next afterOpen().
    m_dataSet.close();
    QObject::disconnect(m_encBaseGone);
    m_encBase = encBase;
    m_installed.clear();
    if (encBase)
        m_encBaseGone = QObject::connect(encBase, &QObject::destroyed, &m_dataSet, [this] {
            removeText();
            m_encBase = nullptr;
        });
}

void TCDVDataSetLink::addEngine(TCDV* engine)
{
    // Dead entries are pruned on every add, so the list doesn't grow with destroyed engines.
    m_engines.removeIf([](const QPointer<TCDV>& e) { return e.isNull(); });
    for (const auto& e : m_engines)
        if (e == engine)
            return;
    m_engines.append(engine);
}

void TCDVDataSetLink::removeEngine(TCDV* engine)
{
    m_engines.removeIf([engine](const QPointer<TCDV>& e) { return e.isNull() || e == engine; });
}

QList<TCDV*> TCDVDataSetLink::engines() const
{
    QList<TCDV*> out;
    for (const auto& e : m_engines)
        if (e)
            out.append(e);
    return out;
}

void TCDVDataSetLink::installText()
{
    m_installed.clear();
    TCDVEncBase* enc = m_encBase;
    if (!enc)
        return;
    for (const QString& name : m_encryptFields) {
        TField* f = m_dataSet.findField(name);
        if (!f)
            continue;
        // Each hook captures the base as a raw pointer; removeText() clears the hooks when that
        // base is destroyed.
        f->setOnGetText([enc](TField& field, QString& text, bool displayText) {
            text = enc->readText(field.value(), displayText);
        });
        f->setOnSetText([enc](TField& field, const QString& text) { field.setValue(enc->writeText(text)); });
        // Only fields actually found are remembered, so removeText() touches just those.
        m_installed << f->fieldName();
    }
}

void TCDVDataSetLink::removeText()
{
    for (const QString& name : std::as_const(m_installed)) {
        if (TField* f = m_dataSet.findField(name)) {
            f->setOnGetText({});
            f->setOnSetText({});
        }
    }
    m_installed.clear();
}

void TCDVDataSetLink::afterOpen()
{
    installText();
}

void TCDVDataSetLink::beforeScroll()
{
    if (m_dataSet.controlsDisabled())
        return;
    // Only active engines are suspended, whatever the scope.
    for (TCDV* e : engines())
        if (e->Active())
            e->setSuspended(true);
}

void TCDVDataSetLink::afterScroll()
{
    if (m_dataSet.controlsDisabled())
        return;
    for (TCDV* e : engines()) {
        // With AllEngines scope, inactive engines are resumed and revalidated as well.
        if (m_scope == Scope::ActiveEngines && !e->Active())
            continue;
        e->setSuspended(false);
        e->ValidateRecord(false);
    }
}

void TCDVDataSetLink::beforePost()
{
    if (m_dataSet.controlsDisabled())
        return;
    for (TCDV* e : engines()) {
        if (m_scope == Scope::ActiveEngines && !e->Active())
            continue;
        if (e->DisableAction() == TCDVDisableAction::cdaClearOnDataPost)
            e->ClearDisabled();
    }
}

} // namespace raz
