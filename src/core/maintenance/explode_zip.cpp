/*
 * Looks up the cities, state and county of a five-digit ZIP in the zipcodes table, preferring a
 * short city name from the lookup table's ZIPOVER rows when one exists. The caller's city list
 * carries the current city in and the ZIP's cities out, and the state and county are overwritten
 * from the query's last row.
 */
#include "maintenance/explode_zip.h"

#include "data/database.h"
#include "data/query.h"

namespace raz {

void ExplodeZIP(const QString& aZip, QStringList& aCity, QString& aState, QString& aCounty, int& cityIndex)
{
    // Nothing is queried for a short ZIP, and cityIndex is left as it was.
    if (aZip.size() < 5) {
        aCity.clear();
        aState.clear();
        aCounty.clear();
        return;
    }
    // The ZIP and the state are bound, never spliced into the text.
    QStringList sql = {QStringLiteral("Select distinct ShortZip.description ShortCity, z.city, z.state, z.county, z.zipseq "),
                       QStringLiteral("from \"zipcodes\" z "),
                       QStringLiteral("left outer join  \":TBLS:\\lookup.db\" ShortZip "),
                       QStringLiteral("on (ShortZip.tablename='ZIPOVER' and ShortZip.code=z.zipcode) "),
                       QStringLiteral("where zipcode = :zip ")};
    const bool byState = !aState.isEmpty();
    if (byState)
        sql << QStringLiteral("and State = :state");
    TQuery query(QString::fromLatin1(TDatabase::dbTbls), QString());
    query.setSqlLines(sql);
    // Only the first five characters are used, so "12345-6789" searches for "12345".
    query.setParam(QStringLiteral("zip"), aZip.left(5));
    if (byState)
        query.setParam(QStringLiteral("state"), aState);
    query.open();

    // The incoming first city is kept before the list is cleared, so each row's city can be
    // matched against it without regard to case.
    const QString current = aCity.isEmpty() ? QString() : aCity.first();
    aCity.clear();
    QString state, county;
    for (query.first(); !query.eof(); query.next()) {
        const QVariant shortCity = query.field(0)->value();
        const QString city = shortCity.isNull() ? query.field(1)->asString() : shortCity.toString();
        if (!aCity.contains(city))
            aCity.append(city);
        if (city.compare(current, Qt::CaseInsensitive) == 0)
            cityIndex = int(aCity.indexOf(city));
        state = query.field(2)->asString();
        county = query.field(3)->asString();
    }
    query.close();
    aState = aCity.isEmpty() ? QString() : state;
    aCounty = aCity.isEmpty() ? QString() : county;
}

} // namespace raz
