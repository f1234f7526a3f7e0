#pragma once

#include <QList>
#include <QString>

namespace raz {

// The document codes a page is typed with: the lookup group "DOCTYPE" of the
// tables folder (Code, Description, in SortOrder). The combo shows the code,
// a blank and the description, and stores the code.
//
// The title application is special: a page typed "TLAPP" is stored with the
// first 10 characters of the transaction's Certificate when it has one, and a
// page stored with the transaction's Certificate shows as "TLAPP".
class DocumentCodes {
public:
    static inline const QString Group = QStringLiteral("DOCTYPE");
    static inline const QString TitleApplication = QStringLiteral("TLAPP");
    static constexpr int MaxCode = 10;

    struct Code {
        QString code;
        QString description;
        QString text() const { return code + QLatin1Char(' ') + description; }
    };
    // The group's codes in display order.
    static QList<Code> all();

    // The code a page stores when the user chooses `chosen`.
    static QString stored(const QString& chosen, const QString& certificate);
    // The code the combo shows for a page's stored code.
    static QString shown(const QString& stored, const QString& certificate);
};

} // namespace raz
