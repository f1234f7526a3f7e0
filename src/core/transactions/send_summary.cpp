/*
 * Builds, from the registration table's records, an entry per sent control and turns the entries
 * into text and error-log lines. fromRecord reads the current record, and read locates each
 * control first, so it moves the table's cursor. An entry counts as accepted only when the
 * record's status is completed and the run also listed it as accepted. lines formats one entry,
 * text joins the run messages and every entry, and logProblems writes the failures.
 */
#include "transactions/send_summary.h"

#include "app/date_format.h"
#include "app/zazavizavidivav.h"
#include "data/dataset.h"
#include "data/field.h"
#include "transactions/transaction_status.h"

namespace raz {

namespace {

// A field the table lacks reads as empty text.
QString fieldText(const TDataSet& t, const char* name)
{
    const TField* f = t.findField(QString::fromLatin1(name));
    return f ? f->asString().trimmed() : QString();
}

// A missing or null field gives an invalid QDate, which lines() treats as "no date".
QDate fieldDate(const TDataSet& t, const char* name)
{
    const TField* f = t.findField(QString::fromLatin1(name));
    return f && !f->isNull() ? f->asDate() : QDate();
}

double fieldAmount(const TDataSet& t, const char* name)
{
    const TField* f = t.findField(QString::fromLatin1(name));
    // A missing or null amount reads as 0, which with no EFT date leaves the EFT line out.
    return f && !f->isNull() ? f->asFloat() : 0;
}

} // namespace

TSendSummary::Entry TSendSummary::fromRecord(const TDataSet& regt)
{
    Entry e;
    e.control = fieldText(regt, "Control");
    e.accepted = TTransactionStatus::isCompleted(fieldText(regt, "TransactionStatus"));
    e.status = fieldText(regt, "MOXL1");
    e.titleNumber = fieldText(regt, "TitleNum");
    e.plate = fieldText(regt, "Plate");
    e.expiry = fieldDate(regt, "PlateExpDate");
    e.eftAmount = fieldAmount(regt, "EFTAmount");
    e.eftDate = fieldDate(regt, "EFTDate");
    e.fees = TFeeItems::parse(fieldText(regt, "Section9"), fieldText(regt, "VehType"), fieldText(regt, "TradeYear"));
    for (int i = 1; i <= 10; ++i) {
        // The number is built as a QString and handed over as Latin-1, because fieldText takes a C
        // string.
        const QString m = fieldText(regt, QStringLiteral("Msg%1").arg(i).toLatin1().constData());
        if (!m.isEmpty())
            e.messages << m;
    }
    return e;
}

QList<TSendSummary::Entry> TSendSummary::read(TDataSet& regt, const QStringList& controls, const QStringList& accepted)
{
    QList<Entry> out;
    for (const QString& c : controls) {
        const QString control = c.trimmed();
        // An inactive table is handled like a control that is not found.
        if (regt.active() && regt.locate(QStringLiteral("Control"), {control})) {
            Entry e = fromRecord(regt);
            // The run's accepted list is searched with the control as given, before trimming.
            e.accepted = e.accepted && accepted.contains(c);
            out << e;
            continue;
        }
        // The placeholder keeps accepted false, so it prints as not accepted with "Record not
        // found" as its reason.
        Entry missing;
        missing.control = control;
        missing.status = QStringLiteral("Record not found");
        out << missing;
    }
    return out;
}

QStringList TSendSummary::lines(const Entry& e)
{
    QStringList out;
    if (!e.accepted) {
        // For example, "1234: not accepted (Incomplete (2))"; the bracket is left out when the
        // status is empty.
        out << QStringLiteral("%1: not accepted%2").arg(e.control, e.status.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(e.status));
        for (const QString& m : e.messages)
            out << QStringLiteral("    ") + m;
        if (e.messages.isEmpty())
            out << QStringLiteral("    The host gave no reason; the record stays in the work list.");
        return out;
    }
    out << QStringLiteral("%1: accepted by the host").arg(e.control);
    if (!e.titleNumber.isEmpty())
        out << QStringLiteral("    Title number: ") + e.titleNumber;
    if (!e.plate.isEmpty())
        out << QStringLiteral("    Plate: ") + e.plate
                + (e.expiry.isValid() ? QStringLiteral(", expires ") + formatDate(e.expiry) : QString());
    // The EFT line is written when either the amount is non-zero or the date is valid.
    if (e.eftAmount != 0 || e.eftDate.isValid())
        out << QStringLiteral("    EFT amount: ") + TFeeItems::amountText(e.eftAmount)
                + (e.eftDate.isValid() ? QStringLiteral(" on ") + formatDate(e.eftDate) : QString());
    for (const TFeeItems::Row& f : e.fees)
        out << QStringLiteral("    %1  %2").arg(f.description, TFeeItems::amountText(f.amount));
    // The total line is written only when there are fee rows.
    if (!e.fees.isEmpty())
        out << QStringLiteral("    Total fees  ") + TFeeItems::amountText(TFeeItems::total(e.fees));
    for (const QString& m : e.messages)
        out << QStringLiteral("    ") + m;
    return out;
}

QString TSendSummary::text(const QList<Entry>& entries, const QStringList& runMessages)
{
    QStringList out;
    for (const QString& m : runMessages)
        if (!m.trimmed().isEmpty())
            out << m.trimmed();
    for (const Entry& e : entries) {
        // A blank line separates blocks, but none is written before the first block when no run
        // message came first.
        if (!out.isEmpty())
            out << QString();
        out << lines(e);
    }
    return out.join(QLatin1Char('\n'));
}

void TSendSummary::logProblems(const QList<Entry>& entries, const QStringList& runMessages)
{
    // Nothing is logged unless ZAZAVizavidivav::exists() returns true.
    if (!ZAZAVizavidivav::exists())
        return;
    for (const QString& m : runMessages)
        if (!m.trimmed().isEmpty())
            app().LogError(m.trimmed(), QStringLiteral("Transmit"));
    for (const Entry& e : entries)
        if (!e.accepted)
            app().LogError(lines(e).join(QLatin1Char(' ')).simplified(), QStringLiteral("Transmit"));
}

} // namespace raz
