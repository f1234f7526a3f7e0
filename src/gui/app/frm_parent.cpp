#include "gui/app/frm_parent.h"

#include <QMdiArea>

namespace raz {

TfrmParent::TfrmParent(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmParent"));
    setCentralWidget(m_mdi);
    setMinimumSize(800, 600);
}

} // namespace raz
