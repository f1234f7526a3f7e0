#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace raz {

// A paper source of a printer: the name the clerk picks, the keyword the
// print system takes, and its number (1 up, in the driver's order; 0 is
// "Automatically Select").
struct PaperBin {
    QString name;
    QString keyword;
    int number = 0;
};

// The print system reports go through: the printers it knows, their paper
// sources, and a PDF file handed to a printer.
class PrintSpool {
public:
    virtual ~PrintSpool() = default;
    // The system's default printer; empty when it has none.
    virtual QString defaultPrinter() const = 0;
    virtual QStringList printers() const = 0;
    virtual bool hasPrinter(const QString& name) const = 0;
    virtual QList<PaperBin> paperBins(const QString& printer) const = 0;
    // Queues a PDF file; binKeyword empty leaves the choice to the printer.
    // RazError when the print system refuses it.
    virtual void submit(const QString& printer, const QString& pdfFile, const QString& title, int copies,
                        const QString& binKeyword) = 0;
};

// The CUPS print system (the local scheduler, or the server CUPS_SERVER names).
class CupsSpool : public PrintSpool {
public:
    QString defaultPrinter() const override;
    QStringList printers() const override;
    bool hasPrinter(const QString& name) const override;
    QList<PaperBin> paperBins(const QString& printer) const override;
    void submit(const QString& printer, const QString& pdfFile, const QString& title, int copies,
                const QString& binKeyword) override;
};

// The paper source the settings choose: by name (or keyword), else by
// number; nullptr for "Automatically Select", an empty name with number 0,
// or a source the printer does not have.
const PaperBin* choosePaperBin(const QList<PaperBin>& bins, const QString& name, int number);

} // namespace raz
