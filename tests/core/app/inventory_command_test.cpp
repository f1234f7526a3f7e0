/*
 * Checks that InventoryCommand::make puts the INVLINK program and its working folder under the
 * given root, and adds a flag argument only for each non-empty value after the token.
 */
#include "app/inventory_command.h"

#include <gtest/gtest.h>

using namespace raz;

TEST(InventoryCommandTest, StartsFromItsOwnFolderWithTheGivenValuesOnly)
{
    const auto full = InventoryCommand::make(QStringLiteral("/opt/raz/"), QStringLiteral("TOK"), QStringLiteral("CMF1"),
                                             QStringLiteral("MARY"), QStringLiteral("PC9"));
    EXPECT_EQ(full.program, QStringLiteral("/opt/raz/INVLINK/INVLINK"));
    EXPECT_EQ(full.workingFolder, QStringLiteral("/opt/raz/INVLINK"));
    EXPECT_EQ(full.arguments, (QStringList{"-tTOK", "-cCMF1", "-uMARY", "-sPC9"}));

    // With empty cmf, user and station values, only the -t token argument remains.
    const auto bare = InventoryCommand::make(QStringLiteral("/opt/raz/"), QStringLiteral("TOK"), {}, {}, {});
    EXPECT_EQ(bare.arguments, (QStringList{"-tTOK"}));
}
