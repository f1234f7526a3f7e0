#pragma once

#include "core/transactions/process_fixture.h"

#include "gui/controls/cdv_data_control.h"
#include "gui/controls/cdv_db_combo_box.h"
#include "gui/transactions/transaction_module.h"
#include "host/host_link.h"
#include "host/host_link_settings.h"
#include "keying.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace raz::test {

// The shipped rule data over a prepared data root, with the desktop's
// transaction module (no host behind its link) for an entry window to use.
class EntryFixture : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        link = std::make_unique<THostLink>(HostLinkSettings{}, s_root->file(QStringLiteral("hostlink.log")));
        transactions = std::make_unique<TTransactionModule>(*link);
    }
    void TearDown() override
    {
        transactions.reset();
        link.reset();
        ProcessFixture::TearDown();
    }
    TdmProcess& tp() { return transactions->process(); }

    std::unique_ptr<THostLink> link;
    std::unique_ptr<TTransactionModule> transactions;
};

// The box shows its whole text: with the cursor at the end nothing has
// scrolled out on the left (a box too narrow scrolls its text; the scroll
// follows the cursor when the box paints).
inline bool showsWholeText(QLineEdit* edit)
{
    edit->setCursorPosition(0);
    edit->repaint();
    const QPoint start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    edit->end(false);
    edit->repaint();
    return edit->cursorPositionAt(start) == 0;
}

// The closed list box has room for the description of its current entry.
inline bool showsWholeText(TCDVDBComboBox* combo)
{
    const QString shown = combo->descriptionAt(combo->currentIndex());
    if (shown.isEmpty())
        return false;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect text = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return text.width() >= combo->fontMetrics().horizontalAdvance(shown);
}

} // namespace raz::test
