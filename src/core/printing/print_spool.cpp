/*
 * Wraps the CUPS client library for the reports printer. Destination holds one named or default
 * destination and frees it on scope exit. The spool methods list printers, check names, read the
 * media-source values as numbered paper bins and submit a PDF file with copies and an optional
 * bin. choosePaperBin maps a saved bin name or number onto those bins.
 */
#include "printing/print_spool.h"

#include "app/raz_error.h"
#include "printing/evr_printer_setting.h"

#include <cups/cups.h>

namespace raz {

namespace {

// One destination of the print system, freed with the holder.
struct Destination {
    cups_dest_t* dest = nullptr;
    explicit Destination(const QString& name)
    {
        // An empty name passes nullptr, which asks CUPS for the default destination; the UTF-8
        // temporary lives until the call returns.
        dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.toUtf8().constData(), nullptr);
    }
    ~Destination()
    {
        if (dest)
            cupsFreeDests(1, dest);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
};

} // namespace

QString CupsSpool::defaultPrinter() const
{
    const Destination d{QString()};
    return d.dest ? QString::fromUtf8(d.dest->name) : QString();
}

QStringList CupsSpool::printers() const
{
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(n, dests);
    return names;
}

bool CupsSpool::hasPrinter(const QString& name) const
{
    // Blank names are refused without contacting the print system.
    if (name.trimmed().isEmpty())
        return false;
    const Destination d(name.trimmed());
    return d.dest != nullptr;
}

QList<PaperBin> CupsSpool::paperBins(const QString& printer) const
{
    QList<PaperBin> bins;
    if (printer.trimmed().isEmpty())
        return bins;
    const Destination d(printer.trimmed());
    if (!d.dest)
        return bins;
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d.dest);
    if (!info)
        return bins;
    // Each media-source keyword becomes a bin with its localized name when there is one, else the
    // keyword itself.
    if (ipp_attribute_t* sources = cupsFindDestSupported(CUPS_HTTP_DEFAULT, d.dest, info, CUPS_MEDIA_SOURCE)) {
        for (int i = 0; i < ippGetCount(sources); ++i) {
            const char* keyword = ippGetString(sources, i, nullptr);
            if (!keyword)
                continue;
            const char* shown = cupsLocalizeDestValue(CUPS_HTTP_DEFAULT, d.dest, info, CUPS_MEDIA_SOURCE, keyword);
            // Numbers run from 1 in the printer's order: the second keyword gets 2.
            bins << PaperBin{QString::fromUtf8(shown ? shown : keyword), QString::fromUtf8(keyword), int(bins.size()) + 1};
        }
    }
    cupsFreeDestInfo(info);
    return bins;
}

void CupsSpool::submit(const QString& printer, const QString& pdfFile, const QString& title, int copies,
                       const QString& binKeyword)
{
    cups_option_t* options = nullptr;
    int count = 0;
    // Copies below 1 are raised to 1.
    count = cupsAddOption("copies", QByteArray::number(std::max(1, copies)).constData(), count, &options);
    // With no keyword, no media-source option is sent.
    if (!binKeyword.isEmpty())
        count = cupsAddOption(CUPS_MEDIA_SOURCE, binKeyword.toUtf8().constData(), count, &options);
    // The file path uses the local 8-bit encoding; the printer name and title go as UTF-8.
    const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, printer.toUtf8().constData(), pdfFile.toLocal8Bit().constData(),
                                   title.toUtf8().constData(), count, options);
    cupsFreeOptions(count, options);
    // cupsPrintFile2 returns 0 when the job was not accepted, and CUPS's last error text is added
    // to the message.
    if (job == 0)
        throw RazError(QStringLiteral("The printer %1 did not take the job: %2").arg(printer, QString::fromUtf8(cupsLastErrorString())));
}

const PaperBin* choosePaperBin(const QList<PaperBin>& bins, const QString& name, int number)
{
    const QString wanted = name.trimmed();
    // "Automatically Select" in any case means no bin.
    if (wanted.compare(TEVRPrinterSetting::AutomaticBin, Qt::CaseInsensitive) == 0)
        return nullptr;
    // A name matches either the shown name or the keyword, ignoring case.
    if (!wanted.isEmpty())
        for (const PaperBin& bin : bins)
            if (bin.name.compare(wanted, Qt::CaseInsensitive) == 0 || bin.keyword.compare(wanted, Qt::CaseInsensitive) == 0)
                return &bin;
    // Only then is the number tried, and a number of 0 or less matches nothing. With bins 1 and 2,
    // name "" and number 2 give the second bin. The pointer points into bins.
    for (const PaperBin& bin : bins)
        if (number > 0 && bin.number == number)
            return &bin;
    return nullptr;
}

} // namespace raz
