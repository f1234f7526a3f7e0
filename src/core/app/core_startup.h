#pragma once

namespace raz {

class TdmDataDictionary;

// The start-up the desktop client and raz-cli share, once the application
// object exists (its construction made the folders):
//  1. the seeds shipped in data/tbls are installed into the tables folder;
//  2. the dictionary module comes up (its tables in the tables folder) and
//     brings every table in line with the dictionary;
//  3. the databases are bound to their folders in this order: dbData (the data
//     folder), dbCompany (the active company's folder, or "Company 1" in the
//     data folder when none is active), dbTbls (the tables folder), dbBase
//     (the base company folder); the active company is loaded;
//  4. an empty CompS1 of any company becomes "C".
// The dictionary module is a child of the application object. Messages go
// through the prompt; a failure to reach the databases raises RazError.
TdmDataDictionary& startCore();

} // namespace raz
