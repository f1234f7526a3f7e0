#include "gui/app/image_list.h"

#include <QApplication>
#include <QStyle>
#include <iterator>

namespace raz {

namespace {
// Index -> freedesktop icon name. The order is part of the menu layout's contract.
const char* const Names[] = {
    "view-list-details",        // 0 lists of transactions
    "document-edit",            // 1 data entry
    "system-search",            // 2 inquiry list
    "edit-find",                // 3 inquiry entry
    "document-properties",      // 4 templates
    "view-calendar",            // 5 calendar
    "x-office-document",        // 6 reports
    "accessories-calculator",   // 7 accounting
    "system-users",             // 8 owners and companies
    "document-save",            // 9 backup
    "document-revert",          // 10 restore
    "view-refresh",             // 11 rebuild
    "text-x-generic",           // 12 logs
    "mail-unread",              // 13 host messages
    "network-server",           // 14 communications set-up
    "dialog-password",          // 15 password
    "help-contents",            // 16 help
    "help-about",               // 17 about
    "application-exit",         // 18 exit
    "document-import",          // 19 import
    "package-x-generic",        // 20 inventory
    "preferences-system",       // 21 options
    "security-high",            // 22 verification method
    "internet-web-browser",     // 23 web pages
    "folder",                   // 24 maintenance
    "edit-undo",                // 25 recovery
};
} // namespace

QIcon TImageList::icon(int index)
{
    if (index < 0 || index >= count())
        return QIcon();
    return QIcon::fromTheme(QString::fromLatin1(Names[index]));
}

QString TImageList::iconName(int index)
{
    return index >= 0 && index < count() ? QString::fromLatin1(Names[index]) : QString();
}

int TImageList::count()
{
    return int(std::size(Names));
}

QSize TImageList::largeSize()
{
    const int px = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    return QSize(px, px);
}

} // namespace raz
