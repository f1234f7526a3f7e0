#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace raz {

class TDataSet;
class TField;

// Edit masks of a dataset's fields from lines "FIELD=KIND": ZIP gives
// "99999\-9999;0; ", DATE "!99/99/9900;0; ", CURRENCY no mask. Without lines,
// every field whose name contains "ZIP" (any case) gets "00000\-9999;0; ".
void SetEditMasks(TDataSet& dataset, const QStringList& lines = {});

// Amounts stored as whole cents, shown and typed as money.
namespace money {
// "$1,234.50"; a negative amount in brackets "($1.50)".
QString text(qint64 cents);
// The digits and "." of the typed text read as a decimal and rounded half up
// to whole cents ("$1.5" gives 150). Nothing typed: std::nullopt with ok set;
// a text that is no amount ("1.2.3", too many digits): std::nullopt, ok false.
std::optional<qint64> cents(const QString& typed, bool* ok = nullptr);
// Installs the reader and writer on a field; a text that is no amount raises
// "'TEXT' is not a valid amount" and leaves the field unchanged.
void install(TField& field);
} // namespace money

// Leaves the edit state of a dataset (posting); when that fails, shows
// "Error captured: " with the error text and cancels the edit. True when posted.
bool SafeBrowse(TDataSet& dataset);

// The record filter the maintenance windows set: a row passes when no text or
// no field is set, or the field's text contains the text (case-sensitive).
struct TRecordFilter {
    QString text;
    QString field;
    bool accepts(const TDataSet& dataset) const;
    // A filter that can turn a row away (both the text and the field set).
    bool active() const { return !text.isEmpty() && !field.isEmpty(); }
};

} // namespace raz
