/*
 * Answers the deal-search web service: a POST to /v1/ws/ruz names a search field and a
 * comma-separated list of stock or deal numbers. The reply holds one comma-text line for each deal
 * found and one message for each number not found. Deals come from the shipped demo file, which is
 * loaded on first use and kept. A number that is not in the file but that
 * DemoDeals::generatedNumber accepts gets a generated deal instead. resultLine flattens a deal
 * into Item=value pairs in kItems order, then adjusts them for business buyers and leases.
 */
#include "ruz_deal_service.h"

#include "router.h"
#include "web_service_auth.h"

#include "app/comma_text.h"
#include "app/raz_error.h"

#include <QJsonArray>

namespace raz::testhost {

namespace {

// The service's item names and the deal's value names.
const struct {
    // The item name as written in the result line; the table's order is the order in which the
    // items appear.
    const char* item;
    const char* value;
} kItems[] = {
    {"DealNumber", "dealNumber"},        {"StockNumber", "stockNumber"},       {"DealType", "dealType"},
    {"VehicleStatus", "vehStatus"},      {"LastName", "buyerLast"},            {"FirstName", "buyerFirst"},
    {"MiddleName", "buyerMiddle"},       {"LicenseNumber", "buyerId"},         {"BirthDate", "buyerDob"},
    {"Address1", "address1"},            {"Address2", "address2"},             {"City", "city"},
    {"State", "state"},                  {"Zip", "zip"},                       {"County", "county"},
    {"CoLastName", "cobuyerLast"},       {"CoFirstName", "cobuyerFirst"},      {"CoMiddleName", "cobuyerMiddle"},
    {"CoLicenseNumber", "cobuyerId"},    {"LienName", "lienName"},             {"LienAddress", "lienAddress"},
    {"LienCity", "lienCity"},            {"LienState", "lienState"},           {"LienZip", "lienZip"},
    {"LienDate", "lienDate"},            {"LienAmount", "lienAmount"},         {"VIN", "vin"},
    {"Odometer", "odometer"},            {"OdometerStatus", "odomStatus"},     {"ContractDate", "saleDate"},
    {"CashPrice", "price"},              {"TradeAllowance", "tradeAllowance"}, {"TradeVIN", "tradeVin"},
    {"Color", "color"},                  {"Plate", "plate"},
};

} // namespace

RuzDealService::RuzDealService(const WebServiceAuth& auth) : m_auth(auth) {}

const DemoDeals& RuzDealService::deals()
{
    // Loaded lazily; a failed load leaves m_deals empty, so each later request tries again and
    // gets a 503 with the load error's text.
    if (!m_deals) {
        try {
            m_deals = DemoDeals::load(DemoDeals::shippedFile());
        } catch (const RazError& e) {
            throw HttpError(503, e.text());
        }
    }
    return *m_deals;
}

QString RuzDealService::resultLine(const Deal& deal)
{
    QStringList items;
    for (const auto& i : kItems)
        items << QLatin1String(i.item) + QLatin1Char('=') + deal.value(QLatin1String(i.value));
    // A lease comes as customer type "L" with the lessor as the lienholder;
    // a business buyer's name is its company name.
    const bool business = deal.value(QStringLiteral("buyerType")) == QLatin1String("C");
    const bool lease = deal.value(QStringLiteral("dealType")) == QLatin1String("L");
    // A lease forces CustomerType L whatever the buyer type, while BuyerKind keeps the raw type.
    // For example, dealType L with buyerType C gives CustomerType=L, BuyerKind=C, and CompanyName
    // set to the buyer's last name.
    items << QStringLiteral("CustomerType=") + (lease ? QStringLiteral("L") : deal.value(QStringLiteral("buyerType")));
    items << QStringLiteral("BuyerKind=") + deal.value(QStringLiteral("buyerType"));
    items << QStringLiteral("CompanyName=") + (business ? deal.value(QStringLiteral("buyerLast")) : QString());
    // For a business buyer the name moves to CompanyName, and the LastName item is emptied.
    if (business)
        items.replaceInStrings(QStringLiteral("LastName=") + deal.value(QStringLiteral("buyerLast")), QStringLiteral("LastName="));
    if (lease) {
        // Overwrites the lien name and address items with the lessor's values. LienDate and
        // LienAmount keep the deal's own values because their prefixes differ.
        for (const char* lessor : {"Name", "Address", "City", "State", "Zip"}) {
            const QString item = QStringLiteral("Lien") + QLatin1String(lessor) + QLatin1Char('=');
            const QString value = deal.value(QStringLiteral("lessor") + QLatin1String(lessor));
            for (QString& it : items)
                if (it.startsWith(item))
                    it = item + value;
        }
    }
    return toCommaText(items);
}

void RuzDealService::addRoutes(Router& router)
{
    router.add("POST", QStringLiteral("/v1/ws/ruz"), [this](const HttpRequest& req, const Router::Params&) {
        const JsonBody body(req);
        m_auth.require(body, QStringLiteral("POLK"));
        const QString field = body.optionalText(QStringLiteral("searchField"), 32);
        const QString numbers = body.optionalText(QStringLiteral("numbers"), 64 * 1024);
        // Authentication comes first. From here on, setup and request problems get HTTP 200 with
        // success false, unlike malformed bodies, which JsonBody rejects with a 4xx status.
        if (body.optionalText(QStringLiteral("enterpriseId"), 64).isEmpty() || body.optionalText(QStringLiteral("storeId"), 64).isEmpty())
            return HttpResponse::ok({{QStringLiteral("success"), false},
                                     {QStringLiteral("message"), QStringLiteral("The dealer's enterprise and store identifiers are not set up for the deal service.")}});
        if (field != QLatin1String("StockNumber") && field != QLatin1String("DealNumber"))
            return HttpResponse::ok({{QStringLiteral("success"), false},
                                     {QStringLiteral("message"), QStringLiteral("Search field must be StockNumber or DealNumber.")}});
        const QString valueName = field == QLatin1String("StockNumber") ? QStringLiteral("stockNumber") : QStringLiteral("dealNumber");
        QJsonArray results;
        QJsonArray messages;
        const QStringList asked = numbers.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // The count is checked before any lookup, so an overlong list gets no partial results.
        if (asked.size() > 5000)
            return HttpResponse::ok({{QStringLiteral("success"), false},
                                     {QStringLiteral("message"), QStringLiteral("At most 5000 deals per request.")}});
        for (const QString& raw : asked) {
            // Trimmed and uppercased before lookup, so " s12" is searched as "S12".
            const QString number = raw.trimmed().toUpper();
            if (const Deal* d = deals().find(valueName, number)) {
                results.append(resultLine(*d));
                continue;
            }
            if (const int n = DemoDeals::generatedNumber(number); n > 0) {
                // A leading S becomes prefix R and any other first character is kept, so S and R
                // numbers both give R-prefixed generated deals.
                const QChar prefix = number[0] == QLatin1Char('S') ? QLatin1Char('R') : number[0];
                results.append(resultLine(deals().generated(n, prefix)));
                continue;
            }
            // An unmatched number does not fail the request: success stays true, and the number
            // gets a message that says Stock or Deal to match the search field.
            messages.append(QStringLiteral("%1 %2 was not found.").arg(field == QLatin1String("StockNumber") ? QStringLiteral("Stock") : QStringLiteral("Deal"), number));
        }
        return HttpResponse::ok({{QStringLiteral("success"), true},
                                 {QStringLiteral("message"), QString()},
                                 {QStringLiteral("resultList"), results},
                                 {QStringLiteral("messageList"), messages}});
    });
}

} // namespace raz::testhost
