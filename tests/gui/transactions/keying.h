#pragma once

#include "gui/controls/cdv_db_combo_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace raz::test {

// Types into a box as a clerk does, then leaves it with Tab.
inline void type(QWidget* box, const QString& text)
{
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    // Whatever the window still had queued (its first-field focus) happens
    // before the clerk clicks into the box, as it does on a real screen.
    QApplication::processEvents();
    box->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), box) << box->objectName().toStdString() << " did not take the focus";
    if (auto* e = qobject_cast<QLineEdit*>(box))
        e->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Chooses a code in a combo box by typing its description (its code when the
// box shows codes or is editable).
inline void choose(QWidget* box, const QString& code)
{
    auto* cb = qobject_cast<TCDVDBComboBox*>(box);
    ASSERT_NE(cb, nullptr);
    if (cb->CDVComboType() == TCDVComboType::cbtEditable) {
        type(cb, code);
        return;
    }
    const int i = int(cb->codes().indexOf(code));
    ASSERT_GE(i, 0) << cb->objectName().toStdString() << " has no " << code.toStdString();
    const QString typed = cb->CDVComboType() == TCDVComboType::cbtShowCode ? code : cb->descriptionAt(i);
    QApplication::processEvents();
    cb->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(cb, typed);
    QTest::keyClick(cb, Qt::Key_Tab);
    EXPECT_EQ(cb->currentCode(), code) << cb->objectName().toStdString();
}

} // namespace raz::test
