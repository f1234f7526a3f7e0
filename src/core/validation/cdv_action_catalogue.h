#pragma once

#include <QString>
#include <QStringList>

namespace raz {

class TCDV;

// The actions a rule-profile line can name. Names are matched without regard
// to case; any name that begins with "actCustom" is the custom check.
class TCDVActionCatalogue {
public:
    // An action body: the engine, the name as the line gave it, the parameters.
    using Action = void (*)(TCDV& engine, const QString& name, const QStringList& params);

    // nullptr when the name is not in the catalogue.
    static Action find(const QString& name);
    static bool contains(const QString& name) { return find(name) != nullptr; }
    static QStringList names();
};

} // namespace raz
