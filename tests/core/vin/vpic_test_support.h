/*
 * Lets vPIC-dependent tests check for the database file and skip, naming the expected path, when
 * it is missing.
 */
#pragma once

#include "vin/vpic_location.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace raz::test {

// Tests over the vPIC database skip, saying why, when it is not installed.
inline bool vpicInstalled()
{
    return QFileInfo::exists(VpicLocation::databasePath());
}

// The do/while(false) wrapper makes the macro one statement, and since GTEST_SKIP returns from the
// enclosing function it belongs directly in a test body.
#define RAZ_SKIP_WITHOUT_VPIC()                                                                                  \
    do {                                                                                                         \
        if (!::raz::test::vpicInstalled())                                                                       \
            GTEST_SKIP() << "the vPIC database is not installed at "                                            \
                         << ::raz::VpicLocation::databasePath().toStdString() << " (scripts/setup installs it)"; \
    } while (false)

} // namespace raz::test
