/*
 * Declares test doubles for the validation engine and the fixture that binds them together.
 * FakeControl and FakeTabs implement the engine's control interfaces by storing each call in
 * public fields that tests inspect. FakePage registers itself as the next page of a FakeTabs.
 * EngineFixture owns a scheme, a combo list, a table, an engine and a parent window. A test builds
 * the table and profile and adds controls under the window before attach hands the window to the
 * engine.
 */
#pragma once

#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "core/data/storage_fixture.h"
#include "support/scripted_prompt.h"
#include "validation/cdv.h"
#include "validation/cdv_error_log.h"
#include "validation/cdv_interface.h"
#include "validation/cdv_scheme.h"
#include "validation/cdv_tab_page.h"
#include "validation/cdv_table.h"

#include <QObject>
#include <QVector>

namespace raz::test {

// A validated control without a widget: records what the engine tells it.
class FakeControl : public QObject, public ICDVInterface, public ICDVListControl {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int width READ width WRITE setWidth)
    Q_PROPERTY(bool flat READ flat WRITE setFlat)
public:
    // kind defaults to an edit control, and the field name given here is what validateField
    // reports to the engine.
    FakeControl(QObject* parent, const QString& name, const QString& field, quint8 kind = cdvkind::Edit)
        : QObject(parent), m_field(field), m_kind(kind)
    {
        setObjectName(name);
    }

    // ICDVInterface
    void setState(TCDVFieldState state, const QColor& color) override
    {
        this->state = state;
        this->color = color;
        // paints counts every setState call, so a test can tell how often the engine set the
        // control's state.
        ++paints;
    }
    QString validateField() const override { return m_field; }
    QString name() const override { return objectName(); }
    quint8 kind() const override { return m_kind; }
    // The control object handed back is the fake itself.
    QObject* control() override { return this; }
    void setValidateType(TCDVValidateType type) override { validateType = type; }
    void setCaption(const QString& c) override { caption = c; }
    void setHint(const QString& h) override { hint = h; }
    void showButton(bool show) override { buttonShown = show; }
    void setEngine(TCDV* e) override { engine = e; }

    // ICDVListControl
    void setItems(const QStringList& i) override { items = i; }
    void setDescriptions(const QStringList& d) override { descriptions = d; }
    void setValues(const QStringList& v) override { values = v; }
    void setComboType(TCDVComboType t) override { comboType = t; }
    void setColumns(int c) override { columns = c; }
    void setItemIndex(int i) override { itemIndex = i; }
    // currentValue returns the public value field, which a test sets to stand for the list's
    // selection.
    QString currentValue() const override { return value; }

    // text, width and flat are reachable through the Q_PROPERTY declarations, so they can be read
    // and written by property name.
    QString text() const { return m_text; }
    void setText(const QString& t) { m_text = t; }
    int width() const { return m_width; }
    void setWidth(int w) { m_width = w; }
    bool flat() const { return m_flat; }
    void setFlat(bool f) { m_flat = f; }

    // The starting values are chosen so a test can tell whether a setter ran: caption and hint
    // start as "<unset>", buttonShown as true, columns as -1 and itemIndex as -2.
    TCDVFieldState state = TCDVFieldState::optional;
    QColor color;
    int paints = 0;
    TCDVValidateType validateType = TCDVValidateType::cvtImmediate;
    QString caption = QStringLiteral("<unset>");
    QString hint = QStringLiteral("<unset>");
    bool buttonShown = true;
    TCDV* engine = nullptr;
    QStringList items, descriptions, values;
    TCDVComboType comboType = TCDVComboType::cbtNormal;
    int columns = -1;
    int itemIndex = -2;
    QString value;

private:
    QString m_field;
    quint8 m_kind;
    QString m_text;
    int m_width = 0;
    bool m_flat = false;
};

// A tab control with pages that are plain objects, for the page rules.
class FakeTabs : public QObject, public ICDVTabControl {
    Q_OBJECT
public:
    using QObject::QObject;
    // The page count is the size of visible, to which each FakePage appends one entry.
    int pageCount() const override { return int(visible.size()); }
    int activePage() const override { return active; }
    void setActivePage(int index) override { active = index; }
    // Out-of-range indexes read as false or empty text through QVector::value. setTabVisible,
    // setImageIndex and setTabText index directly, so they need an existing page.
    bool isTabVisible(int index) const override { return visible.value(index); }
    void setTabVisible(int index, bool v) override { visible[index] = v; }
    void setImageIndex(int index, int image) override { images[index] = image; }
    QString tabText(int index) const override { return texts.value(index); }
    void setTabText(int index, const QString& t) override { texts[index] = t; }
    void bringToFront(int index) override { front = index; }
    void repaint() override { ++repaints; }

    int active = 0;
    int front = -1;
    int repaints = 0;
    QVector<bool> visible;
    QVector<int> images;
    QVector<QString> texts;
};

class FakePage : public QObject, public ICDVTabPage {
    Q_OBJECT
public:
    // The page takes the current page count as its index before appending its entries, so pages
    // are numbered from 0 in creation order. Each page starts visible, with image -1 and its name
    // as its tab text.
    FakePage(FakeTabs* tabs, const QString& name, int tag) : QObject(tabs), m_tabs(tabs), m_index(tabs->pageCount()), m_tag(tag)
    {
        setObjectName(name);
        tabs->visible.append(true);
        tabs->images.append(-1);
        tabs->texts.append(name);
    }
    ICDVTabControl* tabControl() const override { return m_tabs; }
    int pageIndex() const override { return m_index; }
    int tag() const override { return m_tag; }

private:
    FakeTabs* m_tabs;
    int m_index;
    int m_tag;
};

// A company-database table, a validated dataset over it, a scheme with a
// profile written by the test and an engine bound to both. The error log
// goes to the temporary root.
class EngineFixture : public StorageFixture {
protected:
    // A column for makeTable; size is used only when the type is String.
    struct Column {
        QString name;
        TFieldType type = TFieldType::String;
        int size = 20;
    };

    void SetUp() override;
    void TearDown() override;

    // Creates the table "T" with these columns and one empty row, and binds the engine.
    void makeTable(const QList<Column>& columns, bool withRow = true);
    // Loads a profile from text.
    void setProfile(const QString& text);
    // The table's field value as text.
    QString value(const QString& field);
    // Puts the table into edit mode if needed and writes the value as text.
    void set(const QString& field, const QString& value);
    // Looks the field up in the engine and throws RazError if the engine has no field of that
    // name.
    TCDVField& field(const QString& name);
    // A window object with fake controls, attached to the engine.
    FakeControl* addControl(const QString& name, const QString& field, quint8 kind = cdvkind::Edit, QObject* parent = nullptr);
    // Attaches the window and its child controls to the engine and switches the engine on.
    void attach();
    QStringList logLines() const { return TCDVErrorLog::instance().lines(); }

    ScriptedPrompt prompt;
    // Members are destroyed in reverse order. The window and its controls go first, then the
    // engine, and only after it the table, combo list and scheme it points to.
    TCDVScheme scheme;
    TCDVComboItemList combos;
    TCDVTable table;
    TCDV engine;
    QObject window;
};

} // namespace raz::test
