#pragma once

#include <QString>
#include <QStringList>

namespace raz {

// The documents a transaction prints, by their one-byte code, and the rule of
// which of them a transaction is due.
namespace documents {

enum Code {
    BackoutReceipt = 13,
    Inquiry = 23,
    SpeedTitleReceipt = 25,
    AddressVerification = 26,
    RegistrationReceipt = 27,
    PullTicket = 32,
    TitleApplication = 35,
    RegistrationCertificate = 38,
    FullReport = 41,
};

// One document: the layout it renders with, the report SQL sections of its
// record and company queries, and which database the record query runs on.
struct Document {
    int code = 0;
    const char* name = "";           // what the clerk is told ("Title Application")
    const char* layout = "";         // report layout; code 23 picks rptCustInquiry for customer inquiries
    const char* querySection = "";   // section of reportsSQL.ini for the record
    const char* companySection = ""; // section for the company
    const char* database = "dbCompany";
    bool inquiry = false;            // keyed by reference (else by control number)
};

// The document of a code; nullptr for a code that prints nothing.
const Document* find(int code);
const QList<Document>& all();
// The layout of an inquiry printout: rptCustInquiry for a customer inquiry.
QString inquiryLayout(bool customerInquiry);

// The tables a document may be printed from ("(ReportSource)"), as callers
// name them; any other name is refused.
const QStringList& sourceTables();
// The source's canonical spelling; empty when it is not one of sourceTables().
QString sourceTable(const QString& name);
// "Regt.Db" (working) or "RegtPg.Db" (archive); "inquiry.db" or "inqArc.db".
QString registrationSource(bool archive);
QString inquirySource(bool archive);

// The inventory mode of the active company: 'D' when its id is above 0 and
// CompS1 is "D", else 'C'.
QChar inventoryMode();
QChar inventoryMode(int companyId, const QString& compS1);

// Whether a transaction of the plate kind is due the document: the one rule
// both the printing after a transmission and the lists follow.
bool IsDocumentDue(int code, const QString& plateKind, QChar inventoryMode);
bool IsDocumentDue(int code, const QString& plateKind);
// The speed title receipt: a plate kind other than "MC", "MU" and empty with
// VehAxle "Y".
bool IsSpeedTitleReceiptDue(const QString& plateKind, const QString& vehAxle);

// A control argument "C=..." is cut at the equals sign.
QString controlOf(const QString& argument);

} // namespace documents
} // namespace raz
