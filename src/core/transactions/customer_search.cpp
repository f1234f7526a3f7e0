/*
 * Runs a paged name, address or lien search at the host for one party of a registration and turns
 * the chosen hit into a name-value customer result. CustomerSearch reads its input from the record
 * by kind, empties the Owner2 table and sends NINQ or EINQ requests. It stores up to ten hits per
 * page in Owner2, then takes the only hit itself, lets the CustomerChooser pick one, or picks
 * none. ApplyCustomerResult writes m_result back into the record for the same kind, and lookUp
 * chains the two. RememberCustomer updates or adds the customer in the Owner table.
 */
#include "transactions/customer_search.h"

#include "app/prompt.h"
#include "data/dataset.h"
#include "data/table.h"
#include "host/dm_host.h"
#include "host/list_message.h"
#include "host/record_fields.h"

namespace raz {

using namespace recordfields;

namespace {

// Kinds 6 to 8 search by address: the owner, lessee and user address columns.
bool isAddressSearch(int kind)
{
    return kind >= 6 && kind <= 8;
}
// Kinds 10 and 11 are the first and second lien.
bool isLienSearch(int kind)
{
    return kind == 10 || kind == 11;
}

// A name or address sends 45 characters in NameReq and the rest in MakeReq.
void putLong(NameValueList& list, const QString& text)
{
    // A text of 50 characters sends its first 45 in NameReq and the last 5 in MakeReq. A text of
    // 45 or fewer leaves MakeReq unset.
    list.setValue(QStringLiteral("NameReq"), text.left(45));
    if (text.size() > 45)
        list.setValue(QStringLiteral("MakeReq"), text.mid(45));
}

std::unique_ptr<TTable> dataTable(const char* name)
{
    // Opens the named table in the dbData database; the caller owns the returned table.
    auto t = std::make_unique<TTable>(QStringLiteral("dbData"), QString::fromLatin1(name));
    t->open();
    return t;
}

qint64 nextId(TTable& t)
{
    // Scans every row for the highest ID and returns one more, so an empty table gives 1. The scan
    // leaves the cursor at the end of the table.
    qint64 high = 0;
    for (t.first(); !t.eof(); t.next())
        high = qMax<qint64>(high, t.fieldByName(QStringLiteral("ID"))->asLargeInt());
    return high + 1;
}

} // namespace

// The request fields that one search kind takes from the record; fields the kind does not use stay
// empty.
struct TCustomerSearch::Input {
    QString control, id, zip, type;
    QString address, city, state, name, eltId;
};

TCustomerSearch::TCustomerSearch(TdmHost& host, TransmissionSettings settings, CustomerChooser* chooser)
    : m_host(host), m_settings(std::move(settings)), m_chooser(chooser)
{
}

TCustomerSearch::Input TCustomerSearch::inputOf(const TDataSet& r, int kind, const LienInput& lien) const
{
    Input in;
    const auto t = [&](const char* name) { return text(r, QString::fromLatin1(name)); };
    const auto d = [&](const char* name) { return display(r, QString::fromLatin1(name)); };
    // Kind 5 takes its control from Reference; every other kind uses Control. Id columns are read
    // with display(), all other columns with text().
    in.control = kind == 5 ? t("Reference") : t("Control");
    switch (kind) {
    case 0: in.id = d("Own1Character"); in.zip = t("OwnZip"); in.type = t("Own1Type"); break;
    case 1: in.id = d("Own2Character"); in.zip = t("Lien2MiddleName"); in.type = t("Own2Type"); break;
    case 2: in.id = d("Lease1Character"); in.zip = t("LeaseZip"); in.type = t("LeaseNameType"); break;
    case 5: in.id = d("OwnDL1"); in.zip = t("DecalYearNum"); in.type = t("LsrNameType"); break;
    case 6:
        in.zip = t("OwnZip"); in.type = t("Own1Type");
        in.address = t("OwnAddress1"); in.city = t("OwnCity"); in.state = t("OwnState");
        break;
    case 7:
        in.zip = t("LeaseZip"); in.type = t("Own1Type");
        in.address = t("Own1TimeAddress1"); in.city = t("LeaseCity"); in.state = t("LeaseState");
        break;
    case 8:
        in.zip = t("UsrZipcode"); in.type = t("Own1Type");
        in.address = t("UsrAddress2"); in.city = t("UsrCity"); in.state = t("UsrState");
        break;
    case 9:
        in.id = d("Lease1Character"); in.zip = t("LeaseMiddleName"); in.type = t("Own1Type"); in.name = t("InsAgent");
        break;
    case 10:
    case 11: {
        const bool first = kind == 10;
        in.type = lien.lenderType;
        in.eltId = first ? d("OwnSupp2") : t("OwnMailCity");
        // A lien that already has an id searches by that id alone. Without one, the search falls
        // back to the given FEIN and the lien's zip, name, city and state.
        if (in.eltId.isEmpty()) {
            in.id = lien.fein;
            in.zip = first ? t("Lien1Zip") : t("Lien2Zip");
            in.name = first ? t("Lien1LastName") : t("Lien2LastName");
            in.city = first ? t("Lien1City") : t("Lien2City");
            in.state = first ? t("Lien1State") : t("Lien2State");
        }
        break;
    }
    default: break;
    }
    return in;
}

bool TCustomerSearch::CustomerSearch(TDataSet& record, int kind, bool noChoice, bool showMessages, const LienInput& lien)
{
    // These are reset before any early return, so a failed search never leaves the result, outcome
    // or messages of an earlier call.
    m_result.clear();
    m_outcome = Outcome::None;
    m_messages.clear();
    m_requests = 0;
    const Input in = inputOf(record, kind, lien);

    // Owner2 is emptied on every call, even when the input below is too thin to search, so it
    // never holds hits from an earlier search.
    auto owner2 = dataTable("Owner2");
    while (!owner2->isEmpty()) {
        owner2->first();
        owner2->remove();
    }
    // Name searches need both an id and a zip. Address, kind-9 and lien searches go ahead with
    // whatever input they have.
    if (!((!in.id.isEmpty() && !in.zip.isEmpty()) || isAddressSearch(kind) || kind == 9 || isLienSearch(kind)))
        return false;

    // The host is opened here only when it was closed, and it is closed again after the loop; a
    // host that was already open is left open. A failed Open returns false without any messages.
    const bool opened = !m_host.isOpen();
    if (opened && m_host.Open(m_settings.cmf, TdmHost::TransactionMode, m_settings.user) != 0)
        return false;
    int total = 0;
    int start = 1;
    // IDs continue after the highest one in Owner2, which was just emptied, so they start at 1.
    // That keeps them above the -1 that means "none chosen" below.
    qint64 id = nextId(*owner2);
    for (;;) {
        NameValueList list;
        // The state code carries the name-search message suffix. PlateReq asks for the first hit
        // number wanted: 1, then 11, 21 and so on.
        list.setValue(QStringLiteral("StateCode"), m_settings.stateCode + TListMessage::NameSearch);
        list.setValue(QStringLiteral("CompCode"), m_settings.cmf);
        list.setValue(QStringLiteral("UserID"), m_settings.user);
        list.setValue(QStringLiteral("TranType"), isAddressSearch(kind) ? QStringLiteral("EINQ") : QStringLiteral("NINQ"));
        list.setValue(QStringLiteral("Version"), m_settings.version);
        list.setValue(QStringLiteral("DealerReq"), in.id);
        list.setValue(QStringLiteral("LicenseReq"), in.zip);
        list.setValue(QStringLiteral("Requestor"), in.control);
        list.setValue(QStringLiteral("PlateReq"), QString::number(start));
        // Lessee searches (kind 2) add L to the owner type.
        list.setValue(QStringLiteral("ReasonCode"), kind == 2 ? in.type + QLatin1Char('L') : in.type);
        if (isAddressSearch(kind)) {
            putLong(list, in.address);
            list.setValue(QStringLiteral("Request"), in.city);
            list.setValue(QStringLiteral("ReqCode"), in.state);
        } else if (kind == 9) {
            putLong(list, in.name);
        } else if (isLienSearch(kind)) {
            list.setValue(QStringLiteral("NameReq"), in.name);
            list.setValue(QStringLiteral("MakeReq"), in.eltId);
            list.setValue(QStringLiteral("VINReq"), in.city);
            list.setValue(QStringLiteral("TitleReq"), in.state);
        }
        ++m_requests;
        QString failure;
        const int result = m_host.listExchange(list, 3, &failure);
        // A failed exchange or a Status that does not start with 0 ends the paging. The failure
        // text and up to ten non-empty Msg fields are kept for the prompts below, and hits from
        // earlier pages stay in Owner2.
        if (result != TdmHost::Reply || !list.value(QStringLiteral("Status")).trimmed().startsWith(QLatin1Char('0'))) {
            if (result != TdmHost::Reply && !failure.isEmpty())
                m_messages << failure;
            for (int i = 1; i <= 10; ++i)
                if (const QString m = list.value(QStringLiteral("Msg%1").arg(i)).trimmed(); !m.isEmpty())
                    m_messages << m;
            break;
        }
        // RecordCount packs three 3-digit numbers: the total hits, then the first and last hit on
        // this page. "025011020" gives a total of 25 and hits 11 to 20.
        const QString counts = list.value(QStringLiteral("RecordCount")).trimmed();
        total = counts.mid(0, 3).toInt();
        const int first = counts.mid(3, 3).toInt();
        const int last = counts.mid(6, 3).toInt();
        // A page that ends before the one asked for was sent already.
        if (start > 1 && last < start)
            break;
        // At most ten hits are read from each page. They are numbered 1 to 10 in the field names,
        // whatever their position in the total.
        for (int n = 1; n <= last - first + 1 && n <= 10; ++n) {
            const QString k = QString::number(n);
            const QString zipText = list.value(QStringLiteral("Zipcode") + k);
            QString name = list.value(QStringLiteral("LastName") + k);
            QString address = list.value(QStringLiteral("Address") + k) + list.value(QStringLiteral("Addr") + k);
            QString license = list.value(QStringLiteral("CustID") + k);
            // For address searches the host returns the address in LastName, so it is moved to the
            // address and the name stays empty.
            if (isAddressSearch(kind)) {
                address = name;
                name.clear();
            }
            // The first hyphen is removed from a lien hit's CustID; when there is none, the count
            // is 0 and nothing is removed.
            if (isLienSearch(kind))
                license.remove(int(license.indexOf(QLatin1Char('-'))), license.contains(QLatin1Char('-')) ? 1 : 0);
            // The zip field holds the state in its first two characters and the zip from the
            // fourth on. Only address and kind-9 searches keep everything after that; the other
            // kinds keep five characters.
            owner2->append();
            set(*owner2, QStringLiteral("ID"), id++);
            set(*owner2, QStringLiteral("OwnerType"), QStringLiteral("C"));
            set(*owner2, QStringLiteral("Name"), name);
            set(*owner2, QStringLiteral("License"), license);
            set(*owner2, QStringLiteral("UID"), list.value(QStringLiteral("CustNumber") + k));
            set(*owner2, QStringLiteral("ResAddress1"), address);
            set(*owner2, QStringLiteral("ResAddress2"), list.value(QStringLiteral("Suite") + k));
            set(*owner2, QStringLiteral("ResCity"), list.value(QStringLiteral("CityName") + k));
            set(*owner2, QStringLiteral("ResState"), zipText.left(2));
            set(*owner2, QStringLiteral("ResZip"),
                isAddressSearch(kind) || kind == 9 ? zipText.mid(3) : zipText.mid(3, 5));
            owner2->post();
        }
        // The next page only while this one reached the page asked for and the
        // next one starts within the total: a host that answers the same page
        // again must not keep the search asking for ever.
        if (last < total && last >= first && last >= start && start + 10 <= total) {
            // With a total of 25, page 1–10 moves start to 11 and page 11–20 moves it to 21. Page
            // 21–25 ends the loop because last then equals the total.
            start += 10;
            continue;
        }
        break;
    }
    if (opened)
        m_host.Close();

    // The outcome comes from the host's last reported total, not from the rows stored. The total
    // stays 0 when the first request fails.
    m_outcome = total == 0 ? Outcome::None : total == 1 ? Outcome::One : Outcome::Several;
    // With no hits, address searches always show a prompt, while other kinds show one only when
    // showMessages is set. For those other kinds, a host message containing NO RECORDS FOUND is
    // replaced by a fixed text.
    if (m_outcome == Outcome::None) {
        if (isAddressSearch(kind)) {
            Prompt::current().information(m_messages.isEmpty()
                                              ? QStringLiteral("No Records Found Based on Search Criteria Entered")
                                              : m_messages.first());
        } else if (showMessages) {
            Prompt::current().information(
                m_messages.isEmpty() || m_messages.first().toUpper().contains(QLatin1String("NO RECORDS FOUND"))
                    ? QStringLiteral("Please verify Customer details - it does not exist in ZEVUZ Database.")
                    : m_messages.first());
        }
        return false;
    }

    // The table is closed and reopened after the index is set, so the rows below are read in UID,
    // then Name order.
    owner2->setIndexFieldNames(QStringLiteral("UID;Name"));
    owner2->close();
    owner2->open();
    QList<CustomerChooser::Row> rows;
    for (owner2->first(); !owner2->eof(); owner2->next())
        rows << CustomerChooser::Row{owner2->fieldByName(QStringLiteral("ID"))->asLargeInt(), text(*owner2, QStringLiteral("UID")),
                                     text(*owner2, QStringLiteral("Name")),        text(*owner2, QStringLiteral("License")),
                                     text(*owner2, QStringLiteral("ResAddress1")), text(*owner2, QStringLiteral("ResAddress2")),
                                     text(*owner2, QStringLiteral("ResCity")),     text(*owner2, QStringLiteral("ResState")),
                                     text(*owner2, QStringLiteral("ResZip"))};
    if (rows.isEmpty())
        return false;
    // A single hit is taken without asking. Several hits go to the chooser unless noChoice is set
    // or there is no chooser; in that case chosen stays -1, no row matches and the call returns
    // false.
    qint64 chosen = -1;
    if (m_outcome == Outcome::One) {
        chosen = rows.first().id;
    } else if (!noChoice && m_chooser) {
        chosen = m_chooser->choose(isAddressSearch(kind) ? CustomerChooser::Search::Addresses
                                   : isLienSearch(kind)  ? CustomerChooser::Search::Liens
                                                         : CustomerChooser::Search::Customers,
                                   CustomerChooser::Criteria{in.id, in.zip, in.type}, rows, m_messages);
    }
    for (const CustomerChooser::Row& row : std::as_const(rows)) {
        if (row.id != chosen)
            continue;
        const bool lienRow = isLienSearch(kind);
        // For lien hits the stored License goes to CustID and the UID goes to CustNumber, the
        // reverse of the customer kinds.
        m_result.setValue(QStringLiteral("CustID"), lienRow ? row.license : row.uid);
        m_result.setValue(QStringLiteral("LastName"), row.name);
        m_result.setValue(QStringLiteral("CustNumber"), lienRow ? row.uid : row.license);
        m_result.setValue(QStringLiteral("Address"), row.address);
        m_result.setValue(QStringLiteral("Suite"), row.suite);
        m_result.setValue(QStringLiteral("CityName"), row.city);
        m_result.setValue(QStringLiteral("State"), row.state);
        m_result.setValue(QStringLiteral("ZipCode"), row.zip);
        // Only the customer kinds 0, 1, 2 and 5 are remembered in Owner; address, kind-9 and lien
        // results are not.
        if (kind == 0 || kind == 1 || kind == 2 || kind == 5)
            RememberCustomer(m_result);
        return true;
    }
    return false;
}

void TCustomerSearch::ApplyCustomerResult(TDataSet& record, int kind)
{
    const auto v = [&](const char* name) { return m_result.value(QString::fromLatin1(name)); };
    const auto put = [&](const char* field, const QString& value) { set(record, QString::fromLatin1(field), value); };
    const auto putDisplay = [&](const char* field, const QString& value) {
        setDisplay(record, QString::fromLatin1(field), value);
    };
    // The record is always put in edit mode, even for a kind with no columns, and posted at the
    // end only if it is still editing.
    edit(record);
    switch (kind) {
    case 0:
    case 9:
        put("Own1LastName", v("LastName"));
        putDisplay("Own1Character", v("CustNumber"));
        put("Own1Id", v("CustID"));
        put("OwnAddress1", v("Address"));
        put("OwnDwellAddress1", v("Suite"));
        put("OwnCity", v("CityName"));
        put("OwnZip", v("ZipCode"));
        // Kind 9 also sets the owner state, while kind 0 leaves it unchanged.
        if (kind == 9)
            put("OwnState", v("State"));
        break;
    case 1:
        put("Own2LastName", v("LastName"));
        putDisplay("Own2Character", v("CustNumber"));
        put("Own2Id", v("CustID"));
        break;
    case 2:
        put("InsAgent", v("LastName"));
        putDisplay("Lease1Character", v("CustNumber"));
        putDisplay("Lease2Character", v("CustID"));
        put("LeaseAddress", v("Address"));
        put("LeaseCity", v("CityName"));
        put("LeaseZip", v("ZipCode"));
        break;
    case 5:
        put("LsrLastName", v("LastName"));
        putDisplay("OwnDL1", v("CustNumber"));
        putDisplay("Lien4Status", v("CustID"));
        put("DecalYearNum", v("ZipCode"));
        break;
    case 6:
        put("OwnAddress1", v("Address"));
        put("OwnDwellAddress1", v("Suite"));
        put("OwnZip", v("ZipCode"));
        put("OwnCity", v("CityName"));
        put("OwnState", v("State"));
        break;
    case 7:
        put("Own1TimeAddress1", v("Address"));
        put("OwnLocAddress1", v("Suite"));
        put("LeaseZip", v("ZipCode"));
        put("LeaseCity", v("CityName"));
        put("LeaseState", v("State"));
        break;
    case 8:
        // Kind 8 has a single address column, so a non-empty suite is added after the address with
        // a space between them.
        put("UsrAddress2", v("Suite").isEmpty() ? v("Address") : v("Address") + QLatin1Char(' ') + v("Suite"));
        put("UsrZipcode", v("ZipCode"));
        put("UsrCity", v("CityName"));
        put("UsrState", v("State"));
        break;
    case 10:
    case 11: {
        const bool first = kind == 10;
        const QString elt = v("CustID");
        put(first ? "Lien1LastName" : "Lien2LastName", v("LastName"));
        if (first)
            putDisplay("OwnSupp2", elt);
        else
            put("OwnMailCity", elt);
        // Y or N records whether the result's CustID was non-empty.
        put(first ? "Lease1Sex" : "Lease2Sex", elt.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y"));
        put(first ? "Lease1ID" : "Lease2FirstName", v("Address"));
        put(first ? "LeaseSupp2" : "LeaseMailAddress", v("Suite"));
        put(first ? "Lien1City" : "Lien2City", v("CityName"));
        put(first ? "Lien1Zip" : "Lien2Zip", v("ZipCode"));
        put(first ? "Lien1State" : "Lien2State", v("State"));
        break;
    }
    default:
        break;
    }
    if (record.inEditMode())
        record.post();
}

bool TCustomerSearch::lookUp(TDataSet& record, int kind, bool noChoice)
{
    // showMessages is false here, so a failed lookup shows a prompt only for an address search
    // that found no hits.
    if (!CustomerSearch(record, kind, noChoice, false))
        return false;
    ApplyCustomerResult(record, kind);
    return true;
}

void TCustomerSearch::RememberCustomer(const NameValueList& c)
{
    auto owner = dataTable("Owner");
    const QString uid = c.value(QStringLiteral("CustID"));
    // A non-empty UID is looked up first. When it is empty or not found, the row must match on all
    // seven name, license and address fields to be updated instead of added.
    bool found = !uid.isEmpty() && owner->locate(QStringLiteral("UID"), {uid});
    if (!found)
        found = owner->locate(QStringLiteral("Name;License;ResAddress1;ResAddress2;ResCity;ResState;ResZIP"),
                              {c.value(QStringLiteral("LastName")), c.value(QStringLiteral("CustNumber")),
                               c.value(QStringLiteral("Address")), c.value(QStringLiteral("Suite")),
                               c.value(QStringLiteral("CityName")), c.value(QStringLiteral("State")),
                               c.value(QStringLiteral("ZipCode"))});
    // Every field is rewritten either way, so a row matched by name and address takes the new UID,
    // even an empty one.
    if (found) {
        owner->edit();
    } else {
        const qint64 id = nextId(*owner);
        owner->append();
        set(*owner, QStringLiteral("ID"), id);
    }
    set(*owner, QStringLiteral("OwnerType"), QStringLiteral("C"));
    set(*owner, QStringLiteral("Name"), c.value(QStringLiteral("LastName")));
    set(*owner, QStringLiteral("License"), c.value(QStringLiteral("CustNumber")));
    set(*owner, QStringLiteral("UID"), uid);
    set(*owner, QStringLiteral("ResAddress1"), c.value(QStringLiteral("Address")));
    set(*owner, QStringLiteral("ResAddress2"), c.value(QStringLiteral("Suite")));
    set(*owner, QStringLiteral("ResCity"), c.value(QStringLiteral("CityName")));
    set(*owner, QStringLiteral("ResState"), c.value(QStringLiteral("State")));
    set(*owner, QStringLiteral("ResZip"), c.value(QStringLiteral("ZipCode")));
    owner->post();
}

} // namespace raz
