/*
 * Provides the shared fixture for transmission tests. TransmissionTest starts the core under a new
 * application root, adds a company, signs a new user on through a host link and opens the
 * company's Regt table, then tears these down in reverse order. Tests add rows with
 * addRegistration, run operations on a new TTransmission from transmission(), which gets the
 * scripted dialogs and the recording printer, and read results back with field and amount.
 * ScriptedTransmissionDialogs and RecordingPrinter answer with preset values and log each request,
 * so tests can check what was asked and what was printed. Control numbers and row ids come from
 * static counters shared by every test in the process.
 */
#pragma once

#include "host_fixture.h"

#include "app/clock.h"
#include "app/company.h"
#include "app/core_startup.h"
#include "data/database.h"
#include "data/dm_data_dictionary.h"
#include "data/table.h"
#include "host/dm_host.h"
#include "host/record_fields.h"
#include "host/transmission.h"
#include "support/app_root.h"

#include <deque>

namespace raz::test {

// Answers the questions of a sending run from what the test put in, and
// records what was asked.
class ScriptedTransmissionDialogs : public TransmissionDialogs {
public:
    // Returned unchanged for every special-plate question; an empty optional means no answer was
    // given.
    std::optional<bool> consent;
    std::deque<QString> dispositions; // inventory confirmation answers, in turn; empty = cancel
    // Returned for every back-out question; tests reset it to {} to answer with a default choice.
    BackoutChoice backout;
    // Every InventoryConfirmation passed in, in call order, whether or not an answer was left for
    // it.
    QList<InventoryConfirmation> confirmations;
    QList<bool> backoutAsked; // the warehouse flag of each back-out question

    std::optional<bool> specialPlateConsent(const QString&) override { return consent; }
    QString inventoryConfirmation(const InventoryConfirmation& info) override
    {
        // Logged before the deque is checked, so a question that ends up cancelled is still
        // recorded.
        confirmations << info;
        if (dispositions.empty())
            return {};
        const QString d = dispositions.front();
        dispositions.pop_front();
        return d;
    }
    BackoutChoice backoutChoice(const QString&, bool warehouse) override
    {
        // The flag is logged on each call, so two questions give two entries even when the same
        // choice is returned.
        backoutAsked << warehouse;
        return backout;
    }
};

class RecordingPrinter : public TransmissionPrinter {
public:
    QStringList printed; // "control:code"
    // The code goes through arg(int), so control TS0001 with code 35 is logged as "TS0001:35".
    void printDocument(const QString& control, int code) override { printed << QStringLiteral("%1:%2").arg(control).arg(code); }
    void printInquiry(const QString& reference, bool noted) override
    {
        // Logged with the fixed code 23 and a trailing "*" when noted, e.g. "TS0001:23*", or
        // "TS0001:23" when not noted.
        printed << QStringLiteral("%1:23%2").arg(reference, noted ? QStringLiteral("*") : QString());
    }
};

// A data root with the shipped tables and the demo company (CMF DEMO01) signed
// on to the shared test host, a host connection and the company's RegT table.
class TransmissionTest : public HostLinkTest {
protected:
    void SetUp() override
    {
        // The order matters: the core starts under the new root, and it must have shown no prompt
        // before the company, user, link and table are set up on top of it.
        appRoot = std::make_unique<AppRoot>();
        startCore();
        ASSERT_TRUE(prompt.said().isEmpty()) << prompt.texts().join(QLatin1Char('\n')).toStdString();
        companyId = TCompany::Add(QStringLiteral("Demo Motors"), QString::fromLatin1(Cmf), QStringLiteral("D12345"),
                                  QStringLiteral("C"));
        // The COMPANY alias is pointed at the new company's folder before the company is loaded.
        TdmDataDictionary::current()->checkAlias(QStringLiteral("COMPANY"), TdmDataDictionary::companyFolder(companyId));
        company().Load(companyId);
        user = newUser();
        app().setUserName(user);
        link = makeLink();
        // A failed sign-on is a fatal failure, so SetUp stops and gtest skips the test body;
        // dmHost and regt are only created once sign-on has worked.
        ASSERT_TRUE(signOn(*link, user, Password));
        dmHost = std::make_unique<TdmHost>(*link, QString::fromLatin1(Cmf), QStringLiteral("RAZIN01000"));
        regt = std::make_unique<TTable>(QStringLiteral("dbCompany"), QStringLiteral("Regt"));
        regt->open();
    }
    void TearDown() override
    {
        // Released in reverse order of construction, so each object is gone before the objects it
        // was built from.
        regt.reset();
        dmHost.reset();
        link.reset();
        appRoot.reset();
    }

    // The company keeps its plates in its own inventory ("D") or the state's ("C").
    void setInventoryModel(const QString& model)
    {
        auto& db = TDatabase::instance();
        // The table name is qualified with the dbData schema, and the model and company id go in
        // as bound parameters.
        db.exec(QStringLiteral("UPDATE %1.\"Company\" SET CompS1 = ? WHERE Id = ?").arg(db.schema(QStringLiteral("dbData"))),
                {model, companyId});
        // Reloaded so the in-memory company sees the new inventory model before the next send.
        company().Load(companyId);
    }

    std::unique_ptr<TTransmission> transmission()
    {
        // Each call builds a new transmission from the current application settings and the
        // fixture's dialogs, printer and Regt table.
        auto t = std::make_unique<TTransmission>(*dmHost, TransmissionSettings::fromApplication(), transmissionDialogs, printer);
        t->setRegistrations(regt.get());
        return t;
    }

    // A control number no other test of the program uses.
    static QString nextControl(const char* prefix)
    {
        // The counter is zero-padded to at least four digits: prefix "TS" with counter 7 gives
        // "TS0007", and counter 12345 gives "TS12345".
        return QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(++s_controls, 4, 10, QLatin1Char('0'));
    }

    // Appends a ready new-vehicle registration the state accepts; then the
    // changes given.
    void addRegistration(const QString& control, const QList<QPair<QString, QVariant>>& changes = {})
    {
        // Appends a row, fills the defaults, applies the changes and posts; because the changes
        // come after the defaults, an entry such as {"VehMake", QString()} overrides or clears a
        // default.
        regt->append();
        const QList<QPair<QString, QVariant>> values = {
            {QStringLiteral("Id"), ++s_ids},
            {QStringLiteral("CompanyId"), companyId},
            {QStringLiteral("StateCode"), QStringLiteral("IN01")},
            {QStringLiteral("CompanyCode"), QString::fromLatin1(Cmf)},
            {QStringLiteral("UserId"), user},
            {QStringLiteral("TransType"), QStringLiteral("REGT")},
            {QStringLiteral("Control"), control},
            {QStringLiteral("Dealer"), QStringLiteral("D12345")},
            {QStringLiteral("OwnNames"), 1},
            {QStringLiteral("Own1FirstName"), QStringLiteral("JANE")},
            {QStringLiteral("Own1LastName"), QStringLiteral("DOE")},
            {QStringLiteral("Own1Type"), QStringLiteral("I")},
            {QStringLiteral("Own1Character"), QStringLiteral("123456789")},
            {QStringLiteral("OwnAddress1"), QStringLiteral("100 N SENATE AVE")},
            {QStringLiteral("OwnCity"), QStringLiteral("INDIANAPOLIS")},
            {QStringLiteral("OwnState"), QStringLiteral("IN")},
            {QStringLiteral("OwnZIP"), QStringLiteral("46204")},
            {QStringLiteral("OwnCounty"), QStringLiteral("49")},
            {QStringLiteral("VehicleStatus"), QStringLiteral("N")},
            {QStringLiteral("Cost"), 25000.0},
            {QStringLiteral("NotaryDate"), Clock::today().addDays(-1)},
            {QStringLiteral("VehType"), QStringLiteral("PA")},
            {QStringLiteral("VehMake"), QStringLiteral("NISSAN")},
            {QStringLiteral("VehBody"), QStringLiteral("4D")},
            {QStringLiteral("VehYear"), QStringLiteral("2018")},
            {QStringLiteral("VehVIN"), QStringLiteral("1N4AL3AP3JC231456")},
            {QStringLiteral("PlateTagCode"), QStringLiteral("N")},
            {QStringLiteral("PrevVehGrossWeight"), QStringLiteral("PAS")},
            {QStringLiteral("RepDecal"), 26000.0},
            {QStringLiteral("TransactionStatus"), QStringLiteral("R")},
            {QStringLiteral("MOXL1"), QStringLiteral("Ready to Send")},
        };
        for (const auto& v : values)
            recordfields::set(*regt, v.first, v.second);
        for (const auto& v : changes)
            recordfields::set(*regt, v.first, v.second);
        // Nothing is stored until post, which the callers' later reads by control depend on.
        regt->post();
    }

    // Moves the table's current record to the row with this Control value and reports whether it
    // was found.
    bool locate(const QString& control) { return regt->locate(QStringLiteral("Control"), {control}); }
    QString field(const QString& control, const char* name)
    {
        // EXPECT, not ASSERT: a missing control is reported, and the field is then read from
        // whatever record is current.
        EXPECT_TRUE(locate(control)) << control.toStdString();
        return recordfields::text(*regt, QString::fromLatin1(name));
    }
    double amount(const QString& control, const char* name)
    {
        EXPECT_TRUE(locate(control)) << control.toStdString();
        return recordfields::amount(*regt, QString::fromLatin1(name));
    }

    std::unique_ptr<AppRoot> appRoot;
    int companyId = 0;
    QString user;
    std::unique_ptr<THostLink> link;
    std::unique_ptr<TdmHost> dmHost;
    std::unique_ptr<TTable> regt;
    ScriptedTransmissionDialogs transmissionDialogs;
    RecordingPrinter printer;

private:
    // Shared by all tests of the process and never reset, so every control and Id is unique for
    // the whole run.
    static inline int s_controls = 0;
    static inline int s_ids = 0;
};

} // namespace raz::test
