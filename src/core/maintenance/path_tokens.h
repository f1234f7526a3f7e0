#pragma once

#include <QString>

class QObject;

namespace raz {

// The folder tokens a statement text or a file path may hold, replaced without
// regard to case: ":TBLS:" by the tables folder, ":DATA:" by the data folder,
// ":COMPANY:" by the current company's folder (company 1 when none is
// current) and ":COMMONTBLS:" by the common tables folder, each ending in "/".
QString ReplacePathTokens(const QString& text);

// Replaces the tokens in the statement of every query owned by a module.
void ReplacePathTokensInQueries(QObject* module);

} // namespace raz
