#include "viewer/search_script.h"

#include "tests/viewer/script_check.h"

#include <gtest/gtest.h>

namespace {

const std::string kSearchScript =
#include "tests/viewer/expected_search_script.inc"
    ;

// The expected text is first held to its documented size on disk, 483 bytes.
TEST(SearchScript, IsTheTwoHalvesOfExSearchJoined)
{
    ASSERT_EQ(BytesOnDisk(kSearchScript), 483u);
    EXPECT_EQ(BuildSearchScript(), kSearchScript);
}

TEST(SearchScript, IsValidJavaScript)
{
    SKIP_WITHOUT_NODE();
    EXPECT_EQ(NodeSyntaxErrors(BuildSearchScript()), "");
}

} // namespace
