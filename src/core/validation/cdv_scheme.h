#pragma once

#include "validation/cdv_profile.h"
#include "validation/cdv_types.h"
#include "validation/windows_color.h"

#include <QObject>
#include <QString>
#include <memory>

namespace raz {

// The four colours of a field state, as stored colour values.
struct TCDVColor {
    TColor ColorInvalid = 12058623; // 0xB7FFFF, light yellow
    TColor ColorDisabled = wincolor::clBtnFace;
    TColor ColorEditable = wincolor::clWindow;
    TColor ColorAllOthers = wincolor::clWindow; // stored, not used
};

// The database names the scheme is configured with; rules name their databases directly.
struct TCDVDatabase {
    QString DataDB = QStringLiteral("dbData");
    QString CompanyDB = QStringLiteral("dbCompany");
    QString TblsDB = QStringLiteral("dbTbls");
    QString CommTblsDB = QStringLiteral("dbTbls");
};

// The scheme shared by every engine of the application: colours, how labels
// show their state, databases, the rule profile and the activity line format.
class TCDVScheme : public QObject {
    Q_OBJECT
public:
    explicit TCDVScheme(QObject* parent = nullptr);
    ~TCDVScheme() override;

    TCDVColor Colors;
    TCDVColor LabelColors; // ColorInvalid 128 (maroon)
    TCDVLabelAction LabelAction = TCDVLabelAction::claNone;
    TCDVDatabase Databases;

    const QString& ProfileName() const { return m_profileName; }
    // Loads the named profile (a shipped file, or an absolute path) into a new
    // profile, dropping the previous one; an empty name leaves no profile. A
    // file that cannot be read leaves an empty profile (profileError() tells why).
    void setProfileName(const QString& name);
    // Installs a profile built elsewhere (tools and tests).
    void setProfile(TCDVProfile profile);
    // The profile; nullptr when none is set.
    const TCDVProfile* profile() const { return m_profile.get(); }
    const QString& profileError() const { return m_profileError; }

    const QString& ActivityFormat() const { return m_activityFormat; }
    void setActivityFormat(const QString& format) { m_activityFormat = format; }
    // The activity line of one action: ActivityFormat applied to the name and
    // the parameters as comma text. Raises RazError when the format does not fit.
    QString activityLine(const QString& action, const QString& params) const;

    // The colour a control shows for a field: invalid, valid, disabled or hidden.
    enum class Look { Invalid, Valid, Disabled, Hidden };
    TColor colorFor(Look look, bool label) const { return colorOf(label ? LabelColors : Colors, look); }
    static TColor colorOf(const TCDVColor& colors, Look look);
    // Whether a colour given to a control is the scheme's invalid colour (how
    // labels, check boxes and radio groups tell an invalid field).
    bool isInvalidColor(const QColor& color, bool label) const;

    // Where a definition file of this name is read from: an absolute path as
    // it is, else the shipped file of that name.
    static QString definitionFilePath(const QString& name);

Q_SIGNALS:
    void profileChanged();

private:
    QString m_profileName;
    std::unique_ptr<TCDVProfile> m_profile;
    QString m_profileError;
    QString m_activityFormat = QStringLiteral("Act: %-20s =%s");
};

// Delphi's Format for text arguments: %s and %d with "-", width and
// precision, and %%. Raises RazError when a specifier has no argument or
// does not fit it.
QString delphiFormat(const QString& format, const QStringList& args);

} // namespace raz
