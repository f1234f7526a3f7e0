/*
 * Wraps the company's STATIONS table and installs hooks, so every post and delete through it runs
 * the station rules. A post applies the page rules first when they are on. It then counts other
 * rows with the same Name or IvTerminalId. A delete refuses row 1 and asks for confirmation.
 * deleteCurrent turns these refusals into messages, and TerminalId fills and saves the first row.
 */
#include "app/stations.h"

#include "app/prompt.h"
#include "app/raz_error.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "data/table.h"

namespace raz {

TStations::TStations(QObject* parent) : QObject(parent)
{
    m_table = new TTable(QStringLiteral("dbCompany"), QStringLiteral("STATIONS.DB"), this);
    // The hooks are set once, here; table() only opens the table, so each later post and delete
    // passes through them.
    m_table->setBeforePost([this](TDataSet&) { beforePost(); });
    m_table->setBeforeDelete([this](TDataSet&) { beforeDelete(); });
}

TStations::~TStations() = default;

TTable& TStations::table()
{
    if (!m_table->active())
        m_table->open();
    return *m_table;
}

void TStations::beforePost()
{
    // Page rules run first, so a name or security code they put back is the value checked for
    // duplicates below.
    if (m_pageRules)
        pageBeforePost();
    TTable& t = *m_table;
    const QVariant code = t.fieldByName(QStringLiteral("IvStationIdCode"))->value();
    const QString name = t.fieldByName(QStringLiteral("Name"))->asString();
    const QString terminal = t.fieldByName(QStringLiteral("IvTerminalId"))->asString();
    auto& db = TDatabase::instance();
    // Counts other rows holding the value, and skips the check for an empty value. A new row's
    // null code makes "? IS NULL" true, so every stored row counts. For example, with code 3 and
    // name "A", the rows named "A" other than station 3 are counted.
    auto another = [&](const char* column, const QString& value) {
        if (value.isEmpty())
            return false;
        return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ? AND (? IS NULL OR IvStationIdCode <> ?)")
                             .arg(t.qualifiedName(), QString::fromLatin1(column)),
                         {value, code, code})
                   .toInt()
            > 0;
    };
    if (another("Name", name))
        throw RazError(DuplicateName);
    if (another("IvTerminalId", terminal))
        throw RazError(DuplicateTerminal);
    // This check runs after the duplicate checks. The pending change is cancelled before the
    // refusal is thrown.
    if (app().GhostedSystemSecurity() && !terminal.isEmpty() && terminal == app().SystemSecurityCode()) {
        t.cancel();
        throw RazError(GhostedTerminal);
    }
}

bool TStations::currentIsFirst() const
{
    const TTable& t = *m_table;
    // A closed or empty table has no current row, so nothing is first.
    if (!t.active() || t.isEmpty())
        return false;
    const TField* code = t.fieldByName(QStringLiteral("IvStationIdCode"));
    return code->asInteger() == 1;
}

void TStations::pageBeforePost()
{
    TTable& t = *m_table;
    TField* name = t.fieldByName(QStringLiteral("Name"));
    TField* security = t.fieldByName(QStringLiteral("IvSecurityCode"));
    TField* terminal = t.fieldByName(QStringLiteral("IvTerminalId"));
    const QString code = app().SystemSecurityCode();
    auto& db = TDatabase::instance();
    // Counts the rows stored before this post; 0 means the table is still empty.
    const int others = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.qualifiedName())).toInt();
    // The first row is the one with code 1, or a new row being inserted into an empty table.
    const bool first = currentIsFirst() || (t.state() == TDataSet::State::Insert && others == 0);
    if (t.state() == TDataSet::State::Insert && others == 0 && name->asString().trimmed().isEmpty())
        name->setAsString(ThisStation);
    if (first) {
        if (name->asString() != ThisStation) {
            name->setAsString(ThisStation);
            Prompt::current().warning(FirstName);
        }
        if (security->asString() != code) {
            security->setAsString(code);
            Prompt::current().warning(FirstSecurity);
        }
        // On an edit only, row 1's stored terminal ID is read from the database, and any change to
        // it is refused.
        if (app().GhostedSystemSecurity() && t.state() == TDataSet::State::Edit) {
            const QString stored =
                db.scalar(QStringLiteral("SELECT IvTerminalId FROM %1 WHERE IvStationIdCode = 1").arg(t.qualifiedName())).toString();
            if (terminal->asString() != stored)
                throw RazError(GhostedChange);
        }
    }
    if (name->asString().trimmed().isEmpty())
        throw RazError(NameRequired);
    if (terminal->asString().trimmed().isEmpty()) {
        // The field is filled with the security code before the refusal, so the row keeps that
        // value after the post fails.
        terminal->setAsString(security->asString());
        throw RazError(TerminalRequired);
    }
}

bool TStations::deleteCurrent()
{
    TTable& t = table();
    if (t.isEmpty())
        return false;
    // Refusals from beforeDelete arrive here as exceptions thrown by remove().
    try {
        t.remove();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const RazError& e) {
        // The rules' own refusals are said as they are; the database's with the heading.
        if (e.text() == TitleClerkDelete)
            Prompt::current().error(e.text());
        else
            Prompt::current().error(QStringLiteral("There was an error deleting this station.\n") + e.text());
        return false;
    }
}

void TStations::beforeDelete()
{
    // Station 1 is refused before the question is asked, so no one confirms a delete that cannot
    // happen.
    if (m_table->fieldByName(QStringLiteral("IvStationIdCode"))->asInteger() == 1)
        throw RazError(TitleClerkDelete);
    // Only Ok deletes. With the default log prompt, the default Ok is returned, so unattended runs
    // delete without asking.
    if (!Prompt::current().confirm(QStringLiteral("Delete Record?"), Prompt::Ok | Prompt::Cancel, Prompt::Ok))
        throw SilentAbort();
}

QString TStations::TerminalId()
{
    TTable& t = table();
    // Positions on the first row. When the table is empty, a row named THIS STATION is appended
    // and posted below.
    t.first();
    const QString code = app().SystemSecurityCode();
    if (t.isEmpty()) {
        t.append();
        t.fieldByName(QStringLiteral("Name"))->setAsString(ThisStation);
    }
    TField* security = t.fieldByName(QStringLiteral("IvSecurityCode"));
    TField* terminal = t.fieldByName(QStringLiteral("IvTerminalId"));
    const bool fillSecurity = security->asString().isEmpty();
    // While ghosted security is on, the terminal ID stays empty, because beforePost refuses one
    // equal to the security code.
    const bool fillTerminal = terminal->asString().isEmpty() && !app().GhostedSystemSecurity();
    // An appended row is posted even when nothing else needs filling, so the first station is
    // always saved.
    if (fillSecurity || fillTerminal || t.state() == TDataSet::State::Insert) {
        if (t.state() == TDataSet::State::Browse)
            t.edit();
        if (fillSecurity)
            security->setAsString(code);
        if (fillTerminal)
            terminal->setAsString(code);
        t.post();
    }
    // Read after the post; it is empty while ghosted security is on and no terminal ID was
    // entered.
    return terminal->asString();
}

} // namespace raz
