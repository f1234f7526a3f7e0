#include "app/core_startup.h"
#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "gui/app/frm_parent.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // --data-root DIR (or --data-root=DIR) chooses the data root; else $RAZ_DATA_ROOT or the XDG default.
    QString dataRoot;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--data-root") && i + 1 < args.size())
            dataRoot = args[i + 1];
        else if (args[i].startsWith(QLatin1String("--data-root=")))
            dataRoot = args[i].mid(12);
    }
    raz::ZAZAVizavidivav::create({dataRoot, QString()});
    try {
        raz::startCore();
    } catch (const raz::RazError& e) {
        raz::Prompt::current().error(e.text());
        raz::ZAZAVizavidivav::reset();
        return 1;
    }
    raz::TfrmParent window;
    window.show();
    const int rc = app.exec();
    raz::ZAZAVizavidivav::reset();
    return rc;
}
