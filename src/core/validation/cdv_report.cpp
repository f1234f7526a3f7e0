// The engine's diagnostic report.
#include "validation/cdv.h"

#include "app/clock.h"
#include "app/comma_text.h"
#include "validation/cdv_interface.h"

#include <QSaveFile>

namespace raz {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

// Appends to lines without clearing them. It always adds a header of engine flags, then the
// controls without a field and the containers with their invalid counts. When withFields is set,
// it also adds a block per field with its rules, statuses, maps and controls between the header
// and the field-less controls.
void TCDV::reportLines(bool withFields, QStringList& lines)
{
    const QString rule41(41, QLatin1Char('='));
    // Valid is derived from the error list being empty rather than from a stored flag.
    lines << QStringLiteral("Recorded on : ") + Clock::now().toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"))
          << QString(48, QLatin1Char('-'))
          << QStringLiteral("Validating Record:  ") + flag(m_validating)
          << QStringLiteral("Enfoced:            ") + flag(m_enforced)
          << QStringLiteral("Valid:              ") + flag(m_errors.isEmpty())
          << QStringLiteral("Active:             ") + flag(m_active)
          << QStringLiteral("Suspended:          ") + flag(m_suspended)
          << QStringLiteral("Read Only:          ") + flag(m_readOnly)
          << QStringLiteral("Silent Mode:        ") + flag(m_silentMode)
          << QStringLiteral("UI Mode:            ") + flag(m_uiMode)
          << QStringLiteral("Validate On Active: ") + flag(m_validateOnActive)
          << QStringLiteral("Override ZIP:       ") + flag(m_overrideZIP)
          << QStringLiteral("Override VIN:       ") + flag(m_overrideVIN);
    if (withFields) {
        for (const auto& f : m_fields) {
            lines << rule41 << QStringLiteral("Field: ") + f->fieldName
                  << QStringLiteral("Action-------------------------------------");
            // A rule without parameters is shown with "-Missing Parameter"; the others get "-"
            // followed by their parameters as comma text.
            for (const auto& a : f->actions())
                lines << QStringLiteral("Action:") + a.name
                        + (a.params.isEmpty() ? QStringLiteral("-Missing Parameter")
                                              : QLatin1Char('-') + toCommaText(a.params));
            lines << QStringLiteral("ActionStatus-----------------------------------");
            for (const auto& s : f->statuses())
                lines << s.name + QLatin1Char('=') + s.value;
            lines << QStringLiteral("Map-------------------------------------");
            for (const auto& m : f->maps())
                lines << QStringLiteral("Maps:") + m.name + QLatin1Char('-') + toCommaText(m.params);
            lines << QStringLiteral("Controls-----------------------------------");
            for (int i = 0; i < f->controls.count(); ++i) {
                const TCDVControl* c = f->controls.at(i);
                ICDVInterface* control = c->control();
                // An entry whose interface is gone still gets a placeholder line, so every index
                // in the field's control list appears.
                if (!control) {
                    lines << QStringLiteral("Uabled to export information.");
                    continue;
                }
                // Example: control 0 named edtZip in containers pnlA and pnlB gives
                // "Control[0]:edtZip(2;pnlA;pnlB)".
                QString line = QStringLiteral("Control[%1]:%2(%3").arg(i).arg(control->name()).arg(c->containers().size());
                for (const TCDVContainer* container : c->containers())
                    line += QLatin1Char(';') + container->name();
                lines << line + QLatin1Char(')');
            }
            lines << rule41;
        }
    }
    for (int i = 0; i < m_noField.count(); ++i) {
        ICDVInterface* control = m_noField.at(i)->control();
        // Without an interface, the entry shows only its index.
        lines << QStringLiteral("NoneData[%1]").arg(i) + (control ? control->name() : QString());
    }
    lines << rule41;
    for (int i = 0; i < m_containers.count(); ++i) {
        const TCDVContainer* c = m_containers.at(i);
        // Each container line ends with its invalidCount in brackets, for example
        // "Container[0]pnlA(3)".
        lines << QStringLiteral("Container[%1]%2(%3)").arg(i).arg(c->name()).arg(c->invalidCount());
    }
    lines << QStringLiteral("==============End of Report==============");
}

void TCDV::WriteReport(bool withFields, const QString& fileName, QStringList& lines)
{
    // Outside diagnostic mode, nothing is added to lines and no file is written.
    if (!diagnosticMode())
        return;
    reportLines(withFields, lines);
    // An empty file name only fills lines.
    if (fileName.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on a successful commit. A
    // failure to open or to commit is reported as an extra line in lines rather than raised.
    QSaveFile file(fileName);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        saved = file.commit();
    }
    if (!saved)
        lines << QStringLiteral("Uabled to save to a file - ") + fileName;
}

} // namespace raz
