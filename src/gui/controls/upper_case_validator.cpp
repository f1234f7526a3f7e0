/*
 * Upper-cases the input in place and accepts any text.
 */
#include "gui/controls/upper_case_validator.h"

namespace raz {

QValidator::State TUpperCaseValidator::validate(QString& input, int&) const
{
    input = input.toUpper();
    return Acceptable;
}

} // namespace raz
