/*
 * Builds a transaction's page folder from a data root and a checked control number, makes and
 * purges such folders, and names new page files. Path parts are accepted only when made of ASCII
 * letters, digits and a few punctuation marks, so no slash, backslash or colon can enter them.
 */
#include "imaging/image_folder.h"

#include "app/raz_error.h"

#include <QDir>

namespace raz {

namespace {
bool plainChar(QChar c)
{
    // ASCII only: accented and non-Latin letters fail.
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}
bool nameChar(QChar c)
{
    return plainChar(c) || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char('-');
}
} // namespace

bool ImageFolder::isValidControl(const QString& control)
{
    if (control.isEmpty() || control.size() > MaxControl || !plainChar(control.front()))
        return false;
    return std::all_of(control.begin(), control.end(),
                       [](QChar c) { return plainChar(c) || c == QLatin1Char('-') || c == QLatin1Char('_'); });
}

bool ImageFolder::isSafeFileName(const QString& name)
{
    // With no slash or backslash allowed and no leading ".", a name cannot leave the folder or be
    // "." or "..".
    if (name.isEmpty() || name.size() > MaxFileName || name.startsWith(QLatin1Char('.')))
        return false;
    return std::all_of(name.begin(), name.end(), nameChar);
}

bool ImageFolder::isSafeCode(const QString& code, int maxLength)
{
    // An empty code passes.
    return code.size() <= maxLength && std::all_of(code.begin(), code.end(), nameChar);
}

QString ImageFolder::root(const QString& dataRoot)
{
    QString r = dataRoot;
    // A root given with or without a trailing slash gives the same result.
    if (!r.endsWith(QLatin1Char('/')))
        r += QLatin1Char('/');
    return r + FolderName + QLatin1Char('/');
}

QString ImageFolder::path(const QString& dataRoot, const QString& control)
{
    if (!isValidControl(control))
        throw RazError(QStringLiteral("The control number \"%1\" cannot name an image folder.").arg(control.left(40)));
    return root(dataRoot) + control + QLatin1Char('/');
}

QString ImageFolder::make(const QString& dataRoot, const QString& control)
{
    const QString folder = path(dataRoot, control);
    // mkpath also makes missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        throw RazError(QStringLiteral("The image folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)));
    return folder;
}

int ImageFolder::purge(const QString& dataRoot)
{
    QDir dir(root(dataRoot));
    if (!dir.exists())
        return 0;
    int removed = 0;
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Only folders the program made: a control number's.
        if (!isValidControl(name))
            continue;
        // Folders that cannot be wholly removed are not counted.
        if (QDir(dir.filePath(name)).removeRecursively())
            ++removed;
    }
    return removed;
}

QString ImageFolder::newPageName(const QDateTime& when, const QStringList& taken)
{
    QDateTime t = when;
    for (;;) {
        // "IMG_", 17 time digits and ".PNG" make 25 characters, within MaxFileName.
        const QString name = QStringLiteral("IMG_") + t.toString(QStringLiteral("MMddyyyyhhmmsszzz")) + QStringLiteral(".PNG");
        if (!taken.contains(name, Qt::CaseInsensitive))
            return name;
        // The loop ends because taken is finite; names are compared without case.
        t = t.addMSecs(1);
    }
}

} // namespace raz
