#pragma once

#include <QObject>
#include <QString>

namespace raz {

class TTable;

// The stations of the active company ("STATIONS.DB" in dbCompany): the first
// row is this station's own, the title clerk station. The table carries the
// row rules: before a post a duplicate Name or IvTerminalId is refused, and
// with "GhostedSystemSecurity" on a terminal ID equal to the system security
// code is cancelled and refused; the row with IvStationIdCode 1 cannot be
// deleted, and any other deletion asks "Delete Record?".
class TStations : public QObject {
    Q_OBJECT
public:
    static inline const QString ThisStation = QStringLiteral("THIS STATION");
    static inline const QString DuplicateName = QStringLiteral("A station with this name already exists.");
    static inline const QString DuplicateTerminal = QStringLiteral("A station with this terminal ID already exists.");
    static inline const QString GhostedTerminal = QStringLiteral(
        "The Terminal ID cannot be the same as the MOX System Security Code,\r        when the Security For Ghosted System is checked.");
    static inline const QString TitleClerkDelete = QStringLiteral("The title clerk station cannot be deleted.");
    // The options window's station page keeps the first row in order.
    static inline const QString FirstName = QStringLiteral("This station name must be THIS STATION and cannot be edited.");
    static inline const QString FirstSecurity = QStringLiteral("This station security code cannot be edited.");
    static inline const QString GhostedChange =
        QStringLiteral(" The Terminal ID cannot be changed when\rthe Security For Ghosted System is checked.");
    static inline const QString NameRequired = QStringLiteral("A station name is required, use Delete to delete a station.");
    static inline const QString TerminalRequired = QStringLiteral("A terminal ID is required for the purchase order system.");

    explicit TStations(QObject* parent = nullptr);
    ~TStations() override;

    // The table with its rules installed (opened on first use).
    TTable& table();

    // The first station's IvTerminalId, after filling that row: an empty
    // IvSecurityCode and an empty IvTerminalId take the system security code
    // (the terminal ID stays empty while "GhostedSystemSecurity" is on, as the
    // post would refuse it). With no row yet, "THIS STATION" is added.
    QString TerminalId();

    // The station page's rules (on while the page's stations group is
    // enabled): the first row keeps "THIS STATION" and the system security
    // code (put back with a warning), its terminal ID stays while "Security For
    // Ghosted System" is on, a name is required, and an empty terminal ID is
    // refused and filled with the row's security code. A new row in an empty
    // table is named "THIS STATION".
    void setPageRules(bool on) { m_pageRules = on; }
    bool pageRules() const { return m_pageRules; }
    // Whether the current row is the title clerk station's (read-only name and code).
    bool currentIsFirst() const;
    // Deletes the current row; a refusal of the database is reported as
    // "There was an error deleting this station." and the error. False when
    // nothing was deleted.
    bool deleteCurrent();

private:
    void beforePost();
    void pageBeforePost();
    void beforeDelete();

    TTable* m_table = nullptr;
    bool m_pageRules = false;
};

} // namespace raz
