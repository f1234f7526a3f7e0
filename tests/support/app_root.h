#pragma once

#include "app/company.h"
#include "app/zazavizavidivav.h"
#include "data/database.h"
#include "support/temp_root.h"

namespace raz::test {

// A fresh data root with the application object over it (the build's shipped
// files, a fresh database connection); the object, the active company and the
// connection go when the root does. Header-only: RAZ_BIN_DIR is the test
// program's.
class AppRoot : public TempRoot {
public:
    AppRoot()
    {
        TDatabase::shutdown();
        ZAZAVizavidivav::create({path(), QStringLiteral(RAZ_BIN_DIR "/raz")});
    }
    ~AppRoot()
    {
        TCompany::reset();
        ZAZAVizavidivav::reset();
        TDatabase::shutdown();
    }
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;
};

} // namespace raz::test
