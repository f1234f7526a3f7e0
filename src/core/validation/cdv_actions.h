#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace raz {

class TCDV;
class TCDVField;

// The bodies of the rule actions (see TCDVActionCatalogue). Each takes the
// engine, the action name as the profile line spelled it, and the parameters.
namespace cdvaction {

#define RAZ_CDV_ACTION(name) void name(TCDV& e, const QString& action, const QStringList& p)

// Field states and bounds.
RAZ_CDV_ACTION(actRequire);
RAZ_CDV_ACTION(actOptional);
RAZ_CDV_ACTION(actDisable);
RAZ_CDV_ACTION(actHidden);
RAZ_CDV_ACTION(actReadOnly);
RAZ_CDV_ACTION(actRange);
RAZ_CDV_ACTION(actLength);
RAZ_CDV_ACTION(actSetFieldMask);
RAZ_CDV_ACTION(actMainField);
RAZ_CDV_ACTION(actValidate);
// Values.
RAZ_CDV_ACTION(actSetValueTo);
RAZ_CDV_ACTION(actSetEmptyTo);
RAZ_CDV_ACTION(actCopyFromTo);
RAZ_CDV_ACTION(actClear);
RAZ_CDV_ACTION(actClearIf);
RAZ_CDV_ACTION(actNoOfOccurance);
RAZ_CDV_ACTION(actRemoveOccurance);
// Group rules.
RAZ_CDV_ACTION(actAllOrNothing);
RAZ_CDV_ACTION(actOnlyOneOf);
RAZ_CDV_ACTION(actOnlyOneOfOptional);
// Checks.
RAZ_CDV_ACTION(actLimitTo);
RAZ_CDV_ACTION(actNotInListOf);
RAZ_CDV_ACTION(actLimitToQuery);
RAZ_CDV_ACTION(actNotInQuery);
RAZ_CDV_ACTION(actCustom);
// Flow.
RAZ_CDV_ACTION(actRun);
RAZ_CDV_ACTION(actDataChange);
RAZ_CDV_ACTION(actMapByLength);
RAZ_CDV_ACTION(actMap);
RAZ_CDV_ACTION(actIndirectMap);
RAZ_CDV_ACTION(actUnMap);
// Look-ups and explosions.
RAZ_CDV_ACTION(actSetQuery);
RAZ_CDV_ACTION(actVINExplosion);
RAZ_CDV_ACTION(actZipExplosion);
// Windows.
RAZ_CDV_ACTION(actShowContainer);
RAZ_CDV_ACTION(actHideContainer);
RAZ_CDV_ACTION(actContainerCaption);
RAZ_CDV_ACTION(actFocusTabSheet);
RAZ_CDV_ACTION(actSetCaption);
RAZ_CDV_ACTION(actSetHint);
RAZ_CDV_ACTION(actSetControl);
RAZ_CDV_ACTION(actSetFlag);

#undef RAZ_CDV_ACTION

// Sets a property of an object by name (without regard to case) the way
// actSetFlag does: integer properties take the value as a number (not a
// number: 0), Boolean and enumerated ones TRUE / FALSE or the ordinal; other
// kinds are left as they are. Returns false when the object has no such property.
bool setPublishedProperty(QObject* object, const QString& property, const QString& value);

// For a reactive action registered on the field named by its first
// parameter: nullptr when there is no such field, and also after the single
// parameter form (the off switch) has removed the rule; otherwise the field,
// with the rule registered on it.
TCDVField* registeredField(TCDV& e, const QString& action, const QStringList& p);

bool sameText(const QString& a, const QString& b);

} // namespace cdvaction

} // namespace raz
