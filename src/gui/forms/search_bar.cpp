/*
 * Builds the Find strip: changes to the upper-case term box and to the column combo both go to
 * announce, which emits searchChanged with the chosen field and the term. A mouse press in the
 * term box enables the combo, and disableColumnChooser turns it off again.
 */
#include "gui/forms/search_bar.h"

#include "gui/controls/upper_case_validator.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace raz {

TSearchBar::TSearchBar(QWidget* parent) : QWidget(parent), m_term(new QLineEdit(this)), m_column(new QComboBox(this))
{
    setObjectName(QStringLiteral("pnlSearch"));
    m_term->setObjectName(QStringLiteral("edtFind"));
    m_term->setValidator(new TUpperCaseValidator(m_term));
    m_term->setClearButtonEnabled(true);
    m_column->setObjectName(QStringLiteral("cbFindColumn"));
    m_column->setEnabled(false);
    m_column->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* find = new QLabel(QStringLiteral("Find"), this);
    find->setBuddy(m_term);
    layout->addWidget(find);
    layout->addWidget(m_term, 1);
    layout->addWidget(new QLabel(QStringLiteral("in"), this));
    layout->addWidget(m_column);
    connect(m_term, &QLineEdit::textChanged, this, &TSearchBar::announce);
    connect(m_column, &QComboBox::currentIndexChanged, this, &TSearchBar::announce);
    m_term->installEventFilter(this);
}

void TSearchBar::setColumns(const QList<TGridPrefs::Column>& columns)
{
    const QString field = columnField();
    // Clearing and refilling the combo changes its current index; m_filling keeps those changes
    // from announcing a search.
    m_filling = true;
    m_column->clear();
    for (const auto& c : columns)
        m_column->addItem(c.title.isEmpty() ? c.field : c.title, c.field);
    m_filling = false;
    // The earlier field is chosen again if it is still present, otherwise nothing is chosen; this
    // runs after m_filling is reset, so a change of index here is announced.
    if (!setColumnField(field))
        m_column->setCurrentIndex(-1);
}

bool TSearchBar::setColumnField(const QString& field)
{
    for (int i = 0; i < m_column->count(); ++i) {
        // Fields are matched ignoring case, and the first match wins.
        if (m_column->itemData(i).toString().compare(field, Qt::CaseInsensitive) == 0) {
            m_column->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

QString TSearchBar::columnField() const
{
    return m_column->currentData().toString();
}

QString TSearchBar::term() const
{
    return m_term->text();
}

void TSearchBar::disableColumnChooser()
{
    m_column->setEnabled(false);
}

void TSearchBar::announce()
{
    if (!m_filling)
        Q_EMIT searchChanged(columnField(), term());
}

bool TSearchBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_term && event->type() == QEvent::MouseButtonPress)
        m_column->setEnabled(true);
    // The press is not consumed, so the term box still receives the click.
    return QWidget::eventFilter(watched, event);
}

} // namespace raz
