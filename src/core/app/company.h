#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace raz {

// The active dealer company: its row of the company table ("Company.db" in
// the data folder), its folder and its control-number counters.
//
// Reached through raz::company(), which creates it on first use: it loads the
// company named by the "ActiveCompanyId" setting, or resets that setting to 0
// when the company is gone. Loading a company points dbCompany at its folder
// (DataPath + "Company " + Id); with no active company dbCompany is the folder
// "Company 1" and CompanyPath is empty.
class TCompany : public QObject {
    Q_OBJECT
public:
    // Company types by their letter; the position (1 to 12) is the type number.
    static constexpr const char* TypeLetters = "CBVFILRSWMNP";

    explicit TCompany(QObject* parent = nullptr);
    ~TCompany() override;

    // What the accessor does on creation (see the class comment).
    void init();

    // Loads a company; an unknown Id shows "Company #%d not found!" and loads
    // the first company instead (nothing when there is none).
    void Load(int id);
    // All companies as name -> Id, in Id order.
    QList<QPair<QString, int>> List() const;
    int Count() const;
    QString NameById(int id) const;   // empty when absent
    QString CMFById(int id) const;    // empty when absent
    int IdByName(const QString& name) const; // 0 when absent
    // 1 to 12 by the position in TypeLetters; an empty letter is 1, an unknown one 0.
    static int TypeOf(const QString& letter);
    // A company setting (CompS1..CompS8, CompM1..CompM3, CompL1..CompL3); empty when absent.
    QString Setting(const QString& name) const;
    QStringList settings() const { return m_settings; }

    bool OvernightDone() const;
    void setOvernightDone(bool done);

    // Increment the counter (CompM1 / CompM2), store it and return the new value.
    QString AdvanceRegistrationControl();
    QString AdvanceInquiryControl();
    // Store a counter in the row ("Company #%d not found!" when the row is gone) and here.
    void SetRegistrationControl(const QString& text);
    void SetInquiryControl(const QString& text);
    // The next text of a control number: from the last character on, "9" turns
    // to "0" and "Z" to "A" and carry on to the left, any other character takes
    // the next character code. A carry past the first character puts "1" (after
    // a digit) or "A" (after a letter) in front while the text has at most 7
    // characters; 8 characters wrap around. A9 -> B0, 99 -> 100, ZZ -> AAA.
    static QString incrementControl(const QString& text);

    // Adds a company as the company maintenance does: Id = highest Id + 1,
    // MaxPrice "9999900", CompS1 "C", UseAutoControl / UseInqAutoControl on
    // when the project's "AlwaysUseAutoControl" is set and registrations /
    // inquiries are installed. Returns the new Id; raises RazError on a value
    // that does not fit its column or an unknown type letter.
    static int Add(const QString& name, const QString& cmf, const QString& dealerNumber, const QString& typeLetter);

    // Removes DataPath + "Company " + Id with everything in it (Id above 0).
    void DeleteFolder();
    static void deleteFolder(int id);

    int Id() const { return m_id; }
    QString CompType() const { return m_compType; }
    int TypeNumber() const { return TypeOf(m_compType); }
    QString MOXCode() const { return m_values.value(QStringLiteral("moxcode")).toString(); }
    QString DMVCode() const { return text("DMVCode"); }
    QString DMVLicense() const { return text("DMVLicense"); }
    QString Name1() const { return text("Name1"); }
    QString Name2() const { return text("Name2"); }
    QString Address1() const { return text("Address1"); }
    QString Address2() const { return text("Address2"); }
    QString City() const { return text("City"); }
    QString County() const { return text("County"); }
    QString State() const { return text("State"); }
    QString ZIP() const { return text("ZIP"); }
    QString Contact() const { return text("Contact"); }
    QString Phone() const { return text("Phone"); }
    QString PhoneFax() const { return text("PhoneFax"); }
    QString MaxPrice() const { return text("MaxPrice"); }
    bool UseAutoControl() const { return m_values.value(QStringLiteral("useautocontrol")).toBool(); }
    bool UseInqAutoControl() const { return m_values.value(QStringLiteral("useinqautocontrol")).toBool(); }
    QString CompM1() const { return text("CompM1"); }
    QString CompM2() const { return text("CompM2"); }
    QString CompL1() const { return text("CompL1"); }
    // DataPath + "Company " + Id + "/"; empty with no active company.
    const QString& CompanyPath() const { return m_companyPath; }

    // Frees the accessor's object (the application object's end does it too).
    static void reset();

Q_SIGNALS:
    // dbCompany now points at another folder; datasets of it must reopen.
    void activeCompanyChanged(int id);

private:
    QString text(const char* column) const { return m_values.value(QString::fromLatin1(column).toLower()).toString(); }
    void setCounter(const char* column, const QString& value);
    void bindCompanyDatabase();

    int m_id = 0;
    QString m_compType;
    QHash<QString, QVariant> m_values; // the loaded row by lower-case column name
    QStringList m_settings;            // "name=value"
    QString m_companyPath;
};

// The active company, created on first use.
TCompany& company();

} // namespace raz
