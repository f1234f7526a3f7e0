#pragma once

namespace raz {

class TdmdImport;

// The XML road (TXMLImport) and the direct road (TDirectImport) of an import run.
void runXmlRoad(TdmdImport& module);
void runDirectRoad(TdmdImport& module);

} // namespace raz
