#include "viewer/viewer_style_sheet.h"

#include "tests/viewer/script_check.h"

#include <gtest/gtest.h>

namespace {

const std::string kStyleSheet =
#include "tests/viewer/expected_style_sheet.inc"
    ;

// The expected text is first held to its documented size on disk, 752 bytes.
TEST(ViewerStyleSheet, IsTheThreeRuleGroupsJoined)
{
    ASSERT_EQ(BytesOnDisk(kStyleSheet), 752u);
    EXPECT_EQ(BuildViewerStyleSheet(), kStyleSheet);
}

} // namespace
