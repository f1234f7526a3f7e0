#pragma once

#include <QStringList>

namespace raz {

class TDataSet;

// The company's registration templates: rows of "Defaults.db" named by MOXL3.
class TRegtTemplates {
public:
    // The template names in name order.
    static QStringList names();
    // Copies every non-empty field of the named template into the record (in
    // edit or insert state), except the record's identity and the template's
    // own name: Id, Control, Section9, LienA1MiddleName, LienA2MiddleName and
    // MOXL3. False when no template has that name.
    static bool apply(const QString& name, TDataSet& record);
};

} // namespace raz
