/*
 * Builds one CertificateRecord from fixed sample values: a table of column names and values is
 * copied in with set(), then ten message columns are added with no value.
 */
#pragma once

#include "printing/certificate_fill.h"

#include <QDate>

namespace raz::test {

// A completed registration with every column the certificate reads.
inline CertificateRecord sampleCertificateRecord()
{
    CertificateRecord r;
    // Values keep their own types (text, doubles, QDate); Warranty holds a null QVariant, so the
    // column is present but empty, and Section9 packs several name=value pairs separated by '|'.
    const QList<QPair<const char*, QVariant>> values = {
        {"VehGVW", "R"}, {"RegMonths", "12"}, {"Plate", "ABC123"}, {"VehType", "PA"}, {"VehEmptyWeight", 1500.0},
        {"PlateExpDate", QDate(2010, 3, 31)}, {"DisabledCode", "09"}, {"PlateReserved", "XYZ9"},
        {"RetiredCode", "PC"}, {"VehTransmissionType", "N"}, {"Dealer2", 12.5}, {"LuxuryTax", 0.0},
        {"Fee1", 15.0}, {"LocalTax", 1234.56}, {"VehYear", "2018"}, {"VehMake", "NISS"}, {"VehColor", "4D"},
        {"VehModel", "ALTIMA"}, {"VehVIN", "1N4AL3AP3JC231456"}, {"EmisStationNum", "BLK"},
        {"NotaryDate", QDate(2009, 12, 1)}, {"OwnCheck", "N"}, {"Warranty", QVariant()}, {"DockTax", 3.0},
        {"Fee2", 0.0}, {"ExtraTax", 7.25}, {"Tax", "A"}, {"VehicleClass", "01"}, {"DMVDate", QDate(2009, 12, 2)},
        {"OwnCounty", "49"}, {"OwnA2MiddleName", "4900 WAYNE"}, {"Dealer", "D12345"}, {"TradeTitle", "T0001"},
        {"TradeMake", "55.00"}, {"InsCo", "HOOSIER MUTUAL"}, {"InsPolicy", "P-77"}, {"Fee3", 0.0}, {"Fee5", 21.35},
        {"Fee6", 1.0}, {"ExemptNumber", 2.0}, {"TradeModel", 135.1},
        {"Section9", "SALES/USE TAX=0.00|RegCombinedName=JANE Q DOE|SMCity=CARMEL"},
        {"OwnExempt", ""}, {"OwnAddress1", "100 N SENATE AVE"}, {"OwnDwellAddress1", "APT 2"},
        {"OwnCity", "INDIANAPOLIS"}, {"OwnState", "IN"}, {"OwnZip", "462041234"}, {"Own1TimeAddress1", "PO BOX 9"},
        {"OwnLocAddress1", "SUITE 1"}, {"Own1TimeCity", "CARMEL"}, {"Own1TimeState", "IN"},
        {"Own1TimeZip", "46032"}, {"LeaseName", "JANE DOE"}, {"PrevVehGrossWeight", "PAS"}, {"TradeOdom", ""},
        {"UserID", "CLERK1"},
    };
    // The names are plain ASCII literals, so fromLatin1 turns them into QString unchanged.
    for (const auto& v : values)
        r.set(QString::fromLatin1(v.first), v.second);
    // n runs from 1 through 10, so Msg1 to Msg10 are all present, each as a null QVariant.
    for (int n = 1; n <= 10; ++n)
        r.set(QStringLiteral("Msg%1").arg(n), QVariant());
    return r;
}

} // namespace raz::test
