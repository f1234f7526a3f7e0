#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace raz {

// What the transaction lists start in modules that install themselves here:
// printing documents and deal imports. Each hook may be empty (the module is
// not part of the run); the lists then do nothing for it.
class TTransactionListHooks {
public:
    // One document of one record (the registration certificate, code 38).
    std::function<void(const QString& table, int code, const QString& control)> printDocument;
    // A document for each control number (registrations; inquiries: form 23).
    std::function<void(const QString& table, int code, const QStringList& controls)> printDocuments;
    // The table a list's documents are printed from now ("frmReguList" / "frmInquList").
    std::function<void(const QString& list, const QString& table)> sourceTable;

    // A deal import run: the records added and the control numbers it left;
    // direct: open them at once.
    struct ImportResult {
        int added = 0;
        QStringList controls;
        bool direct = false;
    };
    std::function<ImportResult()> importRun;

    static TTransactionListHooks& instance();
};

} // namespace raz
