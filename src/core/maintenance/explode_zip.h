#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// The shared ZIP explosion: the body of every engine's OnZipExplosion handler.
//
// aCity comes in holding the record's current city (or nothing) and goes out
// holding the cities of the ZIP, short names from the lookup group ZIPOVER in
// place of long ones; cityIndex points at the current city when it is among
// them. aState narrows the search when given and, like aCounty, comes back as
// the state and county of the last row found (both empty when none). A ZIP of
// fewer than 5 characters empties the list, the state and the county.
void ExplodeZIP(const QString& aZip, QStringList& aCity, QString& aState, QString& aCounty, int& cityIndex);

} // namespace raz
