#pragma once

#include <QValidator>

namespace raz {

// Turns typed letters into capitals as they are typed (upper-case input of
// the edit controls); accepts every text.
class TUpperCaseValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

} // namespace raz
