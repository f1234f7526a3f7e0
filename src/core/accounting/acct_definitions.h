#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace raz::acct {

// What a posting-template definition can be used for: its code (stored in
// ElementType) and the name shown for it, in the order the "Template Use:"
// choice offers them.
struct ElementType {
    const char* code;
    const char* name;
};
const QList<ElementType>& elementTypes();
// The shown name of a code (any case); empty when the code is unknown.
QString elementTypeName(const QString& code);

// The data formats a definition's value can be converted by (DataConversion).
const QStringList& dataFormats();

// The template tables and the interface settings tables as they are
// exchanged with the host: code ("ADP", "RR", "DEF", "HDR", "DTL"), table
// file name and the name messages give them.
enum class Table { Adp, Rr, Def, Hdr, Dtl };
struct TableInfo {
    Table table;
    const char* code;
    const char* fileName;
    const char* displayName;
};
const TableInfo& tableInfo(Table table);
const QList<Table>& allTables();

// The accounting interfaces (station setting ACCTInterface of a company).
enum class Interface { None = 0, Adp = 1, Rr = 2 };

// The status texts of a day's posting (Status of AIPostStatus).
enum class PostStatus {
    None,
    PostedToGL,
    PostedToWip,
    PostedToWipWithErrors,
    ValidationSuccessful,
    ValidatedWithErrors,
    RejectedWithErrors,
    InvalidGroupOrIp,
    MoxConnectionFailure,
    ProcessingError,
    ApplicationError,
    PostedToDms,
    PostedToDmsWithErrors,
};
QString statusText(PostStatus status);

} // namespace raz::acct
