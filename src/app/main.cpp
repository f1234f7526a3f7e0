#include "gui/app/frm_parent.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    raz::TfrmParent window;
    window.show();
    return app.exec();
}
