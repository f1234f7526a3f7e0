#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>

namespace raz {

class TCDVTable;
class TdmdImport;

// The XML road of an import run: each deal file is descrambled, cleaned,
// translated into a base XML document (TDealTranslator), transformed by the
// company's style sheet (TXsltTransform) into REGT elements, and each element
// becomes a row of the staging table RegtImport; the chosen staged deals are
// then copied into registrations.
//
// The deal file itself is never changed: the steps work on a copy, and the
// file goes to the folder "Imported" of the import folder when its deals were
// staged, or to "Failed" with a text file giving the reason.
class TXMLImport {
public:
    explicit TXMLImport(TdmdImport& module);
    ~TXMLImport();

    QString ImportFileName;
    bool Encrypted = false;
    bool ClearLoggingDir = false;
    int NoOfFiles = 0;
    QString SelectedControls; // comma text

    // The whole road.
    void RunXmlImport();
    // One deal file into staging rows; throws RazError when the file fails.
    void ConvertDealFile(const QString& path);
    // Generated control numbers (".ILX" files), then the deal list or every staged deal.
    void selectionStep(const QString& lastFile);
    // Copies the staged deals of the control numbers; those copied.
    QStringList CopyStagedDeals(const QString& controls);

    // The staging table of the run (the identifier columns encrypted).
    TCDVTable& table();

    // Eight characters of digits and capital letters from a moment.
    static QString GenerateControlNumber(const QDateTime& moment);
    // The characters stripped from every text value.
    static QString stripped(const QString& value);
    // A date of month, day and year digits without separators, as "M/D/Y".
    static QString dateRule(const QString& digits);
    // A text value of the XML into a typed column value: null when it reads as
    // nothing. Numbers and dates are read before the stripping.
    static QVariant columnValue(int fieldType, const QString& text, bool* ok);

private:
    using Record = QList<QPair<QString, QString>>;
    void stageRow(const Record& record);
    bool copyDeal(const QString& control);
    void logError(const QString& message);
    void generateControlNumbers();

    TdmdImport& m_module;
    std::unique_ptr<TCDVTable> m_table;
    QString m_workFolder;
};

} // namespace raz
