#pragma once

#include "data/cdv_enc_base.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>

namespace raz {

class TCDV;
class TDataSet;

// What TCDVTable and TCDVQuery add to their datasets: encrypted columns
// through a shared TCDVEncBase (reading a column's text decrypts, assigning
// it encrypts, the raw value is untouched), and the engines bound to the
// dataset, which are suspended before a scroll, resumed and revalidated after
// it, and asked to clear their disabled fields before a post.
class TCDVDataSetLink {
public:
    enum class Scope { AllEngines, ActiveEngines };

    // scope: which engines the after-scroll and before-post steps reach
    // (a table reaches all of them, a query only the active ones).
    TCDVDataSetLink(TDataSet& dataSet, Scope scope);
    ~TCDVDataSetLink();

    const QStringList& EncryptFields() const { return m_encryptFields; }
    // Takes effect at the next opening.
    void setEncryptFields(const QStringList& names) { m_encryptFields = names; }
    TCDVEncBase* EncBase() const { return m_encBase; }
    // Another object closes the dataset first.
    void setEncBase(TCDVEncBase* encBase);

    // An engine is listed once; a destroyed engine drops out.
    void addEngine(TCDV* engine);
    void removeEngine(TCDV* engine);
    QList<TCDV*> engines() const;

    // The dataset's hooks.
    void afterOpen();
    void beforeScroll();
    void afterScroll();
    void beforePost();

private:
    void installText();
    void removeText();

    TDataSet& m_dataSet;
    Scope m_scope;
    QStringList m_encryptFields;
    QPointer<TCDVEncBase> m_encBase;
    QMetaObject::Connection m_encBaseGone;
    QStringList m_installed; // columns that carry the reader and writer now
    QList<QPointer<TCDV>> m_engines;
};

// Implemented by the validated datasets so an engine can find their link.
class ICDVDataSet {
public:
    virtual ~ICDVDataSet() = default;
    virtual TCDVDataSetLink& cdvLink() = 0;
};

} // namespace raz
