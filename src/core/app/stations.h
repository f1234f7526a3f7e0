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

    explicit TStations(QObject* parent = nullptr);
    ~TStations() override;

    // The table with its rules installed (opened on first use).
    TTable& table();

    // The first station's IvTerminalId, after filling that row: an empty
    // IvSecurityCode and an empty IvTerminalId take the system security code
    // (the terminal ID stays empty while "GhostedSystemSecurity" is on, as the
    // post would refuse it). With no row yet, "THIS STATION" is added.
    QString TerminalId();

private:
    void beforePost();
    void beforeDelete();

    TTable* m_table = nullptr;
};

} // namespace raz
