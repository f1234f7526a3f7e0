#pragma once

#include "data/database.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

namespace raz::test {

// Binds the three databases and the base folder to folders of a fresh temporary data root.
class StorageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TDatabase::shutdown();
        auto& db = TDatabase::instance();
        db.bind(QStringLiteral("dbTbls"), root.file(QStringLiteral("TBLS")));
        db.bind(QStringLiteral("dbData"), root.file(QStringLiteral("DATA")));
        db.bind(QStringLiteral("dbCompany"), root.file(QStringLiteral("DATA/Company 1")));
        db.bind(QStringLiteral("dbBase"), root.file(QStringLiteral("DATA/BASE")));
    }
    void TearDown() override { TDatabase::shutdown(); }

    TDatabase& db() { return TDatabase::instance(); }

    TempRoot root;
};

} // namespace raz::test
