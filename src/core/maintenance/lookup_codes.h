#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace raz {

// Codes and descriptions of the lookup groups in the tables database ("lookup",
// TableName = group) and of the plate types ("PlateTypes"). Texts compare as
// stored; codes without regard to blanks around them.
class LookupCodes {
public:
    // The description of a code in a group; empty when the group has no such code.
    static QString description(const QString& group, const QString& code);
    // The code whose description equals the text (without regard to case); empty when none.
    static QString code(const QString& group, const QString& description);
    // A translation group's rows in display order: Flag1 (the code a text
    // stands for) and Description (the text).
    static QList<QPair<QString, QString>> translations(const QString& group);
    // Flag1 to Flag3 of a code's row; empty when absent.
    static QString flag(const QString& group, const QString& code, int number);
    // Plate types: the UID whose description equals the text (without regard to case).
    static QString plateTypeByDescription(const QString& description);
    // Plate types: ConsentInd of the UID, upper-cased ("TRUE" means consent is needed).
    static bool plateTypeNeedsConsent(const QString& uid);
};

} // namespace raz
