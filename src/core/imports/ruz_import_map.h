#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace raz {

// "RUZImport.ini": how a deal of the maker's deal service becomes a staging
// row. Sections, applied in this order, each of name=value lines:
//   FieldMap, LeaseOwner, CoOwner1, CoOwner2   source name = staging column
//   CalcFields                                 column = function,arg|arg|arg
// A column whose value comes out empty is left unset, and an empty value also
// drops what an earlier section gave that column. Functions: ComputeTradeAmount,
// ConvertDateSTD, FormatSoundex, GetLastName, FormatZip, ComputeCost; any
// other name leaves the column unset.
class TRuzImportMap {
public:
    using Values = QList<QPair<QString, QString>>; // column, value

    static QString shippedPath();
    static TRuzImportMap load(const QString& path);

    // The staging columns and values of one deal (source name -> value).
    Values map(const QHash<QString, QString>& deal) const;

    // One CalcFields function over its arguments; set is false when the column stays unset.
    static QString calc(const QString& function, const QStringList& args, const QHash<QString, QString>& deal, bool* set);

private:
    QList<QList<QPair<QString, QString>>> m_sections; // FieldMap ... CoOwner2: source, column
    QList<QPair<QString, QString>> m_calc;              // column, "function,args"
};

} // namespace raz
