#pragma once

#include <QStringList>

namespace raz {

// The registration columns kept encrypted (the working, archive and
// communication tables and the templates).
const QStringList& RegtEncryptedFields();

} // namespace raz
