#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace raz {

// The process-wide date and time formats. The project settings give the short
// date format in Delphi's notation ("mm/dd/yyyy"); everything that shows, stores
// or parses a date as text goes through these helpers so the whole program uses
// one format. The long time format is fixed at 24-hour "hh:mm:ss".

// Sets the short date format from a Delphi pattern (d, dd, m, mm, mmm, mmmm, yy,
// yyyy, "/" and quoted literals). An empty pattern restores "mm/dd/yyyy".
void setShortDateFormat(const QString& delphiPattern);
// The short date format as a Qt pattern ("MM/dd/yyyy" by default).
QString shortDateFormat();
// The short date format as it was given, in Delphi's notation.
QString delphiShortDateFormat();
// Converts a Delphi date/time pattern to the equivalent Qt pattern.
QString delphiToQtDateFormat(const QString& delphiPattern);

QString longTimeFormat();

QString formatDate(const QDate& date);
QString formatTime(const QTime& time);
// Short date, a blank, long time: the form of log stamps and stored date-times.
QString formatDateTime(const QDateTime& dateTime);

// Parse the forms above; an invalid result when the text does not match.
// parseDate also accepts ISO "yyyy-MM-dd"; parseTime accepts "hh:mm";
// parseDateTime accepts a date alone (midnight).
QDate parseDate(const QString& text);
QTime parseTime(const QString& text);
QDateTime parseDateTime(const QString& text);

// Delphi counts a date-time below day 100 (before 9 April 1900, including the
// zero date 30 December 1899) as "no date". An invalid QDateTime is no date too.
bool isNoDate(const QDateTime& dateTime);

} // namespace raz
