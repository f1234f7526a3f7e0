#pragma once

#include <QString>
#include <QVariant>

namespace raz {

class TDataSet;

// Reading and writing the columns of a transaction record by name. A column
// the table does not have reads as empty and is not written, so records of
// tables that carry fewer columns (templates, staging tables) pass through.
namespace recordfields {

QString text(const TDataSet& ds, const QString& name);
// The clear text of an encrypted column.
QString display(const TDataSet& ds, const QString& name);
double amount(const TDataSet& ds, const QString& name);
// Puts the dataset in edit state when it is browsing; a null or empty value clears.
void set(TDataSet& ds, const QString& name, const QVariant& value);
void setDisplay(TDataSet& ds, const QString& name, const QString& text);
void edit(TDataSet& ds);

// Status letter and description (TransactionStatus / MOXL1 of registrations,
// TransStat / MOXL1 of inquiries).
void setRegistrationStatus(TDataSet& regt, const QString& letter, const QString& description);
void setInquiryStatus(TDataSet& inquiry, const QString& letter, const QString& description);

// Items "Name=Value" of a Section9 text, separated by "|".
QString section9Item(const QString& section9, const QString& name);

} // namespace recordfields
} // namespace raz
