#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace raz {

// "Import.ini" of the program's import folder: the converter of each dealer
// system and the extra column rules of the converter road. Each section is a
// list of name=value lines; a missing file or section is empty.
class TMoxIniFile;

// The name=value lines of a section as pairs (names and values trimmed).
QList<QPair<QString, QString>> iniPairs(const TMoxIniFile& ini, const QString& section);

class TImportIni {
public:
    using Pairs = QList<QPair<QString, QString>>;

    // The shipped file (data/import/Import.ini beside the executable).
    static QString shippedPath();
    static TImportIni load(const QString& path);

    // "DLL MAP": the converter prefix of a DMS code; the code itself when absent.
    QString converterPrefix(const QString& dmsCode) const;
    const Pairs& importMap() const { return m_importMap; }        // column = buffer key
    const Pairs& fieldsToCopy() const { return m_fieldsToCopy; }  // target = source
    const Pairs& fieldsToCheck() const { return m_fieldsToCheck; } // column = combo list

private:
    Pairs m_dllMap, m_importMap, m_fieldsToCopy, m_fieldsToCheck;
};

} // namespace raz
