#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace raz {

// Where a transaction's page files live and what they may be called:
// DataRoot + "ImageData/" + control number + "/", one PNG per page named
// "IMG_" + mmddyyyyhhnnsszzz + ".PNG".
//
// Control numbers, file names and document codes reach this folder from the
// record and from the document service, so each is checked before it becomes
// part of a path: nothing from outside chooses where a file is written.
class ImageFolder {
public:
    static inline const QString FolderName = QStringLiteral("ImageData");
    static constexpr int MaxFileName = 30;
    static constexpr int MaxCode = 30;
    static constexpr int MaxControl = 8;
    static constexpr int MaxImageId = 40;

    // A control number usable as a folder name: 1 to 8 letters, digits, "-"
    // or "_", starting with a letter or digit.
    static bool isValidControl(const QString& control);
    // A page file name: 1 to 30 letters, digits, "_", "." and "-", not
    // starting with "." (no ".", "..", hidden files).
    static bool isSafeFileName(const QString& name);
    // A document code or image identifier from the service: letters, digits,
    // "_", "." and "-", at most maxLength characters (empty allowed).
    static bool isSafeCode(const QString& code, int maxLength = MaxCode);

    // The folder of a control number's pages (ends with "/"). Throws RazError
    // for a control number that cannot be a folder name.
    static QString path(const QString& dataRoot, const QString& control);
    // path() and the folder made.
    static QString make(const QString& dataRoot, const QString& control);
    // The root of all image folders (ends with "/").
    static QString root(const QString& dataRoot);
    // Deletes every control number's local pages (the bundles keep them).
    // Returns how many folders went.
    static int purge(const QString& dataRoot);

    // A new page's file name for the time given; taken names are skipped by
    // counting milliseconds on, so pages made in the same millisecond differ.
    static QString newPageName(const QDateTime& when, const QStringList& taken = {});
};

} // namespace raz
