#pragma once

#include "imports/deal_buffer.h"
#include "imports/import_ini.h"

#include <QStringList>

namespace raz {

class TdmdImport;

// The converter road of an import run: the deal files go through the dealer
// system's converter plugin into the deal buffer, the clerk picks deals from
// the buffer, and each chosen deal is mapped into a registration.
class TConverterRoad {
public:
    explicit TConverterRoad(TdmdImport& module);

    // The whole road: files, converter, buffer, selection dialog.
    void ImportBufferedDeals();
    // Runs the converter plugin over the files; each file goes to the folder
    // "Imported" (converted) or "Failed" (with a text file giving the reason)
    // of the import folder. A converter that cannot be loaded is reported.
    void convertFiles(const QStringList& files);

    // Imports the buffer lines of the control numbers; those imported.
    QStringList ImportSelectedDeals(const QStringList& controls);
    // Maps one buffer line into a registration and posts it.
    bool ImportDealLine(const QString& line);

    TDealBuffer& buffer() { return m_buffer; }
    void setIni(const TImportIni& ini) { m_ini = ini; }

private:
    void postMapFill();

    TdmdImport& m_module;
    TDealBuffer m_buffer;
    TImportIni m_ini;
};

// Moves a deal file into a folder of the import folder ("Imported", "Failed"),
// replacing an earlier file of the same name; with a reason, a text file
// beside it says why. Returns the new path.
QString fileDealFile(const QString& path, const QString& folderName, const QString& reason = QString());

} // namespace raz
