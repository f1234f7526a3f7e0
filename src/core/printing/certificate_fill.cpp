/*
 * Builds the printer-language text of a registration certificate from one record.
 * CertificateRecord holds a row's columns under lower-cased names and reads them as text, dates or
 * numbers; reading a column the record lacks throws RazError. CertificateFill picks the template
 * by the plate-expiry year and TradeOdom and formats values. fill computes every rule value before
 * it scans the template, so a missing column fails before any output is built. The scan then walks
 * the template once, matching placeholder words at each "var" and writing either the printable
 * value or the original word.
 */
#include "printing/certificate_fill.h"

#include "app/raz_error.h"
#include "data/dataset.h"
#include "host/record_fields.h"

#include <QDateTime>
#include <algorithm>
#include <functional>
#include <vector>

namespace raz {

// ---- CertificateRecord ----

CertificateRecord CertificateRecord::fromDataSet(const TDataSet& ds)
{
    CertificateRecord r;
    // Every field of the current row is copied under its lower-cased name; two fields that differ
    // only in case keep the later value.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        const TField* f = ds.field(i);
        r.m_values.insert(f->fieldName().toLower(), f->value());
    }
    return r;
}

QVariant CertificateRecord::value(const QString& column) const
{
    // The lookup is lower-cased to match fromDataSet and set; a missing column throws rather than
    // reading as null.
    const auto it = m_values.constFind(column.toLower());
    if (it == m_values.constEnd())
        throw RazError(QStringLiteral("The certificate record has no column %1").arg(column));
    return *it;
}

bool CertificateRecord::isNull(const QString& column) const
{
    const QVariant v = value(column);
    // Only a string value can be empty-as-null; a zero number or an invalid date that is not null
    // counts as present.
    return v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

QString CertificateRecord::text(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    // A date value reads as MM/dd/yyyy, so 5 March 2009 gives "03/05/2009".
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    if (v.typeId() == QMetaType::Double) {
        // Whole numbers as integers ("1500"), others as they read.
        const double d = v.toDouble();
        // The value is compared with its truncated integer, so 1500.0 gives "1500" and 12.5 gives
        // "12.5".
        return d == double(qint64(d)) ? QString::number(qint64(d)) : QString::number(d);
    }
    return v.toString();
}

QDate CertificateRecord::date(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Other values are parsed from their text: the first ten characters as an ISO date
    // ("2009-03-05 00:00:00" gives 5 March 2009), then the whole text as MM/dd/yyyy; an unreadable
    // text gives an invalid date.
    const QString s = v.toString().trimmed();
    QDate d = QDate::fromString(s.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("MM/dd/yyyy"));
    return d;
}

double CertificateRecord::number(const QString& column) const
{
    const QVariant v = value(column);
    // The number is read from the value's trimmed text, so a null or a text that is not a number
    // gives 0.
    return v.isNull() ? 0.0 : v.toString().trimmed().toDouble();
}

// ---- Formats ----

QString CertificateFill::money(double value)
{
    // Zero prints without padding; any other value is right-aligned in eight characters, so 12.5
    // gives "   12.50".
    if (value == 0.0)
        return QStringLiteral("0.00");
    return QString::asprintf("%8.2f", value);
}

QString CertificateFill::date(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yy")) : QString();
}

QString CertificateFill::zip(const QString& zip)
{
    // A longer code is split after five characters and keeps at most four more: "123456789" gives
    // "12345-6789" and "1234567" gives "12345-67".
    if (zip.size() <= 5)
        return zip;
    return zip.left(5) + QLatin1Char('-') + zip.mid(5, 4);
}

QString CertificateFill::printable(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        // The dropped characters cover ASCII controls (below 0x20) and DEL (0x7f) as well as the
        // two command prefixes.
        if (c == QLatin1Char('^') || c == QLatin1Char('~') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            continue;
        out += c;
    }
    return out;
}

const QStringList& CertificateFill::placeholders()
{
    // A word's index in this list is its identity in scan and fill; a word listed here without a
    // rule in fill is found by the scan but is written back unchanged.
    static const QStringList words = {
        QStringLiteral("varRenewType"), QStringLiteral("varPlateYear"), QStringLiteral("varPlateNum"),
        QStringLiteral("varPlateType"), QStringLiteral("varWeight"), QStringLiteral("varExpDate"),
        QStringLiteral("varPriorYear"), QStringLiteral("varPriorPlate"), QStringLiteral("varPriorType"),
        QStringLiteral("varCommercial"), QStringLiteral("varCurCountyExTax"), QStringLiteral("varCurExTaxCred"),
        QStringLiteral("varDavCredit"), QStringLiteral("varCurrentTaxDue"), QStringLiteral("varVehYear"),
        QStringLiteral("varVehMake"), QStringLiteral("varVehType"), QStringLiteral("varVehModel"),
        QStringLiteral("varVIN"), QStringLiteral("varVehColor"), QStringLiteral("varPurchDate"),
        QStringLiteral("varLeaseStatus"), QStringLiteral("varPriorCountyExTax"), QStringLiteral("varPriorExTaxCred"),
        QStringLiteral("varPriorDavCredit"), QStringLiteral("varPriorTaxDue"), QStringLiteral("varClass"),
        QStringLiteral("varAge"), QStringLiteral("varTransDate"), QStringLiteral("varCounty"),
        QStringLiteral("varTaxDistrict"), QStringLiteral("varBranchUse"), QStringLiteral("varTransID"),
        QStringLiteral("varExciseTaxDue"), QStringLiteral("varSAVINGSMESSAGE"), QStringLiteral("varInsCompany"),
        QStringLiteral("varInsPolicy"), QStringLiteral("varWheelSurTax"), QStringLiteral("varStateFee"),
        QStringLiteral("varAdminFee"), QStringLiteral("varOrganDonation"), QStringLiteral("varTotalDue"),
        QStringLiteral("varMailName"), QStringLiteral("varMailAddress"), QStringLiteral("varMailAddTwo"),
        QStringLiteral("varMailCity"), QStringLiteral("varMailState"), QStringLiteral("varMailZip"),
        QStringLiteral("varPostalBarCode"), QStringLiteral("varLargeBarCode"), QStringLiteral("varDecalYR"),
        QStringLiteral("varDecalPlateNumber"), QStringLiteral("varSticker"), QStringLiteral("varCSR"),
    };
    return words;
}

QString CertificateFill::templateName(const CertificateRecord& record)
{
    // An invalid PlateExpDate gives an empty year, which is not "09", so it selects an "08"
    // template.
    const QString year = record.date(QStringLiteral("PlateExpDate")).toString(QStringLiteral("yy"));
    // isNull treats a missing-but-empty TradeOdom text as null; a missing column throws instead.
    const bool noSticker = record.isNull(QStringLiteral("TradeOdom"));
    if (noSticker)
        return year == QLatin1String("09") ? QStringLiteral("INBMVOTCDPL-09N.zpp") : QStringLiteral("INBMVOTCDPL-08N.zpp");
    return year == QLatin1String("09") ? QStringLiteral("INBMVOTCDPL-09C.zpp") : QStringLiteral("INBMVOTCDPL-08P.zpp");
}

QString CertificateFill::barCode(const CertificateRecord& r)
{
    // A four-character year keeps its last two digits ("2009" gives "09"); a year of any other
    // length is used as it is.
    const QString year = r.text(QStringLiteral("VehYear"));
    const QStringList values = {
        r.text(QStringLiteral("LeaseName")),
        r.text(QStringLiteral("OwnAddress1")) + r.text(QStringLiteral("OwnDwellAddress1")),
        r.text(QStringLiteral("OwnCity")),
        r.text(QStringLiteral("OwnState")),
        r.text(QStringLiteral("OwnZip")),
        r.text(QStringLiteral("VehVIN")),
        r.text(QStringLiteral("Plate")),
        date(r.date(QStringLiteral("PlateExpDate"))),
        year.size() == 4 ? year.mid(2, 2) : year,
        r.text(QStringLiteral("VehMake")),
        r.text(QStringLiteral("VehColor")),
        r.text(QStringLiteral("VehModel")),
        r.text(QStringLiteral("EmisStationNum")),
        r.text(QStringLiteral("PrevVehGrossWeight")),
        r.text(QStringLiteral("InsCo")),
        r.text(QStringLiteral("InsPolicy")),
    };
    QString out;
    for (int i = 0; i < values.size(); ++i) {
        // An empty first value adds no separator; later ones leave an empty field.
        if (i > 0 && !(i == 1 && values.first().isEmpty()))
            out += QLatin1Char('|');
        out += values.at(i);
    }
    return out;
}

namespace {

// First fills only a word's first occurrence in the template, All fills every occurrence.
enum class Mode { First, All };

struct Rule {
    QString word;
    Mode mode;
    QString value;
};

struct Occurrence {
    qsizetype pos;
    qsizetype length;
    int word; // index into placeholders()
};

// Every placeholder occurrence of the text, in order (the longest word where
// several start at one place).
std::vector<Occurrence> scan(const QString& text)
{
    const QStringList& words = CertificateFill::placeholders();
    std::vector<Occurrence> found;
    const QLatin1String prefix("var");
    qsizetype pos = text.indexOf(prefix);
    // Each "var" found is a candidate start; matching is case-sensitive, so "VARVIN" is never a
    // placeholder.
    while (pos >= 0) {
        int best = -1;
        for (int i = 0; i < words.size(); ++i) {
            const QString& w = words.at(i);
            // A word replaces the current best only when it is longer, so of two words that both
            // start here the longer wins and a word cannot be cut short by a shorter prefix.
            if ((best < 0 || w.size() > words.at(best).size()) && QStringView(text).mid(pos).startsWith(w))
                best = i;
        }
        if (best >= 0) {
            found.push_back({pos, words.at(best).size(), best});
            // After a match, the search resumes past the whole word, so occurrences never overlap;
            // without a match it moves on by one character.
            pos = text.indexOf(prefix, pos + words.at(best).size());
        } else {
            pos = text.indexOf(prefix, pos + 1);
        }
    }
    return found;
}

} // namespace

QString CertificateFill::fill(const QString& templateText, const CertificateRecord& r)
{
    // Each helper reads its column at once, so a missing column throws while the rules are being
    // built.
    const auto txt = [&](const char* c) { return r.text(QString::fromLatin1(c)); };
    const auto cash = [&](const char* c) { return money(r.number(QString::fromLatin1(c))); };
    const auto day = [&](const char* c) { return date(r.date(QString::fromLatin1(c))); };
    // The one-time mailing address replaces the owner's when OwnExempt is "A".
    const bool oneTime = txt("OwnExempt") == QLatin1String("A");
    // Only the chosen column is read, so the one-time columns need to exist only when OwnExempt is
    // "A", and the owner columns only when it is not.
    const auto mail = [&](const char* owner, const char* once) { return txt(oneTime ? once : owner); };
    const QString vehYear = txt("VehYear");
    const QString mailZip = mail("OwnZip", "Own1TimeZip");
    const QString plateYear = r.date(QStringLiteral("PlateExpDate")).toString(QStringLiteral("yy"));

    // Savings messages: host messages whose fifth character is "D", from the seventh on.
    const QString tradeMake = txt("TradeMake");
    // Msg1 to Msg10 are read only when TradeMake is exactly "**"; otherwise those columns need not
    // exist and no message is collected.
    const bool savings = tradeMake == QLatin1String("**");
    QStringList messages;
    if (savings) {
        for (int n = 1; n <= 10; ++n) {
            const QString m = r.text(QStringLiteral("Msg%1").arg(n));
            // A message such as "1234D Save" qualifies because its fifth character is 'D' and
            // contributes "Save"; messages shorter than five characters are skipped.
            if (m.size() >= 5 && m.at(4) == QLatin1Char('D'))
                messages << m.mid(6);
        }
    }

    // The four-character year "2009" fills varVehYear as "09"; varMailZip receives the hyphenated
    // ZIP while varPostalBarCode receives the same ZIP unformatted.
    const std::vector<Rule> rules = {
        {QStringLiteral("varRenewType"), Mode::First, txt("VehGVW")},
        {QStringLiteral("varPlateYear"), Mode::First, txt("RegMonths")},
        {QStringLiteral("varPlateNum"), Mode::First, txt("Plate")},
        {QStringLiteral("varPlateType"), Mode::First, txt("VehType")},
        {QStringLiteral("varWeight"), Mode::First, txt("VehEmptyWeight")},
        {QStringLiteral("varExpDate"), Mode::All, day("PlateExpDate")},
        {QStringLiteral("varPriorYear"), Mode::First, txt("DisabledCode")},
        {QStringLiteral("varPriorPlate"), Mode::First, txt("PlateReserved")},
        {QStringLiteral("varPriorType"), Mode::First, txt("RetiredCode")},
        {QStringLiteral("varCommercial"), Mode::First, txt("VehTransmissionType")},
        {QStringLiteral("varCurCountyExTax"), Mode::First, cash("Dealer2")},
        {QStringLiteral("varCurExTaxCred"), Mode::First, cash("LuxuryTax")},
        {QStringLiteral("varDavCredit"), Mode::First, cash("Fee1")},
        {QStringLiteral("varCurrentTaxDue"), Mode::First, cash("LocalTax")},
        {QStringLiteral("varVehYear"), Mode::First, vehYear.size() >= 3 ? vehYear.mid(2, 2) : vehYear},
        {QStringLiteral("varVehMake"), Mode::First, txt("VehMake")},
        {QStringLiteral("varVehType"), Mode::First, txt("VehColor")},
        {QStringLiteral("varVehModel"), Mode::First, txt("VehModel")},
        {QStringLiteral("varVIN"), Mode::First, txt("VehVin")},
        {QStringLiteral("varVehColor"), Mode::First, txt("EmisStationNum")},
        {QStringLiteral("varPurchDate"), Mode::First, day("NotaryDate")},
        {QStringLiteral("varLeaseStatus"), Mode::First, txt("OwnCheck")},
        {QStringLiteral("varPriorCountyExTax"), Mode::First, cash("Warranty")},
        {QStringLiteral("varPriorExTaxCred"), Mode::First, cash("DockTax")},
        {QStringLiteral("varPriorDavCredit"), Mode::First, cash("Fee2")},
        {QStringLiteral("varPriorTaxDue"), Mode::First, cash("ExtraTax")},
        {QStringLiteral("varClass"), Mode::First, txt("Tax")},
        {QStringLiteral("varAge"), Mode::First, txt("VehicleClass")},
        {QStringLiteral("varTransDate"), Mode::First, day("DMVDate")},
        {QStringLiteral("varCounty"), Mode::First, txt("OwnCounty")},
        {QStringLiteral("varTaxDistrict"), Mode::First, txt("OwnA2MiddleName").left(4)},
        {QStringLiteral("varBranchUse"), Mode::First, txt("Dealer")},
        {QStringLiteral("varTransID"), Mode::First, txt("TradeTitle")},
        {QStringLiteral("varExciseTaxDue"), Mode::First, savings ? QStringLiteral("**") : tradeMake},
        {QStringLiteral("varInsCompany"), Mode::First, txt("InsCo")},
        {QStringLiteral("varInsPolicy"), Mode::First, txt("InsPolicy")},
        {QStringLiteral("varWheelSurTax"), Mode::First, cash("Fee3")},
        {QStringLiteral("varStateFee"), Mode::First, cash("Fee5")},
        {QStringLiteral("varAdminFee"), Mode::First, cash("Fee6")},
        {QStringLiteral("varOrganDonation"), Mode::First, cash("ExemptNumber")},
        {QStringLiteral("varTotalDue"), Mode::First, cash("TradeModel")},
        {QStringLiteral("varMailName"), Mode::First,
         recordfields::section9Item(txt("Section9"), QStringLiteral("RegCombinedName"))},
        {QStringLiteral("varMailAddress"), Mode::First, mail("OwnAddress1", "Own1TimeAddress1")},
        {QStringLiteral("varMailAddTwo"), Mode::First, mail("OwnDwellAddress1", "OwnLocAddress1")},
        {QStringLiteral("varMailCity"), Mode::First, mail("OwnCity", "Own1TimeCity")},
        {QStringLiteral("varMailState"), Mode::First, mail("OwnState", "Own1TimeState")},
        {QStringLiteral("varMailZip"), Mode::First, zip(mailZip)},
        {QStringLiteral("varPostalBarCode"), Mode::First, mailZip},
        {QStringLiteral("varLargeBarCode"), Mode::First, barCode(r)},
        {QStringLiteral("varDecalYR"), Mode::All, plateYear},
        {QStringLiteral("varDecalPlateNumber"), Mode::All, txt("Plate")},
        {QStringLiteral("varSticker"), Mode::All, txt("TradeOdom")},
        {QStringLiteral("varCSR"), Mode::All, txt("UserID")},
    };

    // Each placeholder word's rule, by its index in placeholders().
    const QStringList& words = placeholders();
    std::vector<const Rule*> ruleOf(size_t(words.size()), nullptr);
    for (const Rule& rule : rules)
        ruleOf[size_t(words.indexOf(rule.word))] = &rule;
    // The savings word has no rule; its occurrences are filled from the collected messages
    // instead.
    const int savingsWord = int(words.indexOf(QStringLiteral("varSAVINGSMESSAGE")));

    QString out;
    out.reserve(templateText.size() + templateText.size() / 4);
    // filled records that a word has been seen at least once, whether or not that occurrence was
    // replaced.
    std::vector<bool> filled(size_t(words.size()), false);
    int nextMessage = 0;
    qsizetype at = 0;
    for (const Occurrence& o : scan(templateText)) {
        // The template text between the previous occurrence and this one is copied unchanged.
        out += QStringView(templateText).mid(at, o.pos - at);
        at = o.pos + o.length;
        QString value;
        bool replace = false;
        if (o.word == savingsWord) {
            // Each qualifying message fills the next slot; with none, the first slot empties.
            if (nextMessage < messages.size()) {
                value = messages.at(nextMessage++);
                replace = true;
            } else if (messages.isEmpty() && !filled[size_t(o.word)]) {
                replace = true;
            }
        } else if (const Rule* rule = ruleOf[size_t(o.word)]) {
            // A First-mode word is replaced only when it has not been seen yet; later occurrences
            // copy the word back.
            replace = rule->mode == Mode::All || !filled[size_t(o.word)];
            value = rule->value;
        }
        filled[size_t(o.word)] = true;
        // Every inserted value passes through printable, so a value holding '^' or '~' cannot
        // start printer commands.
        if (replace)
            out += printable(value);
        else
            out += QStringView(templateText).mid(o.pos, o.length);
    }
    // Whatever follows the last occurrence is appended, so a template with no placeholders comes
    // back unchanged.
    out += QStringView(templateText).mid(at);
    return out;
}

} // namespace raz
