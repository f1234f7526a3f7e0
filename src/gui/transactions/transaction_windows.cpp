/*
 * Registers the two transaction list windows and the two entry windows with the hub; the entry
 * windows get a factory that, once control returns to the event loop, loads a work list when
 * nobody has filled one.
 */
#include "gui/transactions/transaction_windows.h"

#include "gui/app/dmd_hub.h"
#include "gui/forms/form_actions.h"
#include "gui/transactions/frm_inqu_entry.h"
#include "gui/transactions/frm_inqu_list.h"
#include "gui/transactions/frm_regu_entry.h"
#include "gui/transactions/frm_regu_list.h"

#include <QListWidget>
#include <QPointer>
#include <QTimer>

namespace raz {

namespace {
template <class Window>
void registerEntry(TdmdHub& hub, const QString& action)
{
    hub.registerWindow(action, QString::fromLatin1(Window::staticMetaObject.className()), [] {
        auto* w = new Window;
        // Whoever opened it may load a work list first; otherwise the window starts with New.
        QTimer::singleShot(0, w, [p = QPointer<Window>(w)] {
            if (p && p->workList()->count() == 0)
                formactions::guarded([p] { p->LoadWorkList(std::nullopt); });
        });
        return w;
    });
}
} // namespace

void registerTransactionWindows(TdmdHub& hub)
{
    hub.registerWindow<TfrmReguList>(QStringLiteral("actShowRegList"));
    hub.registerWindow<TfrmInquList>(QStringLiteral("actShowInqList"));
    registerEntry<TfrmReguEntry>(hub, QStringLiteral("actShowRegEntry"));
    registerEntry<TfrmInquEntry>(hub, QStringLiteral("actShowInqEntry"));
}

} // namespace raz
