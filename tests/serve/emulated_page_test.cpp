/*
 * Checks InsertEmulationElement against pages given as data. Each case names the text that
 * kEmulationElement must come before, and the expected output is built by splicing the element in
 * at that text's first occurrence, or at the start when no text is named. The cases cover upper,
 * lower and mixed case tags, a body tag before any script, a tag cut off at the end, longer names
 * that must not match, and pages with neither tag.
 */
#include "serve/emulated_page.h"

#include <gtest/gtest.h>

namespace {

struct InsertionCase
{
    const char* name;
    QByteArray page;
    // The element goes right before the first occurrence of this text; empty: at the start.
    QByteArray before;
};

// Lets gtest print a case by its name instead of dumping its bytes in failure messages.
void PrintTo(const InsertionCase& insertionCase, std::ostream* out)
{
    *out << insertionCase.name;
}

class EmulationElementTest : public testing::TestWithParam<InsertionCase>
{
};

TEST_P(EmulationElementTest, GoesInOnceBeforeWhatRunsScriptsAndKeepsEveryOtherByte)
{
    const InsertionCase& c = GetParam();
    // indexOf gives -1 when the marker text is absent, and the assertion stops such a case before
    // left and mid are given a negative position.
    const qsizetype position = c.before.isEmpty() ? 0 : c.page.indexOf(c.before);
    ASSERT_GE(position, 0);
    // Example: page "<p>only text</p>" with an empty marker gives position 0, so the expected
    // output is the element followed by the whole page.
    const QByteArray expected = c.page.left(position) + kEmulationElement + c.page.mid(position);
    EXPECT_EQ(InsertEmulationElement(c.page), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, EmulationElementTest,
    testing::Values(
        InsertionCase{"TabloomHead",
                      "<HTML>\r\n<HEAD>\r\n<LINK REL=\"stylesheet\" TYPE=\"text/css\" HREF=\"db.css\" />\r\n"
                      "<SCRIPT language=\"JavaScript\" src='findT.js'></SCRIPT>\r\n</HEAD>\r\n"
                      "<BODY onload=\"textbox.focus();\">\r\n<SCRIPT>\r\nxmldso.async = false;\r\n</SCRIPT>",
                      "<SCRIPT language"},
        InsertionCase{"LowerCaseScript", "<html><head><title>t</title><script>go()</script>", "<script>"},
        InsertionCase{"BodyHandlerBeforeAnyScript", "<HTML><BODY onload=\"f()\"><SCRIPT>g()</SCRIPT>", "<BODY"},
        InsertionCase{"MixedCaseBody", "<html><Body>\n<p onclick=\"f()\">x</p>", "<Body>"},
        InsertionCase{"ScriptTagAtTheVeryEnd", "<html><head>\n<script", "<script"},
        InsertionCase{"LongerNamesAreNoScript", "<scripture>a</scripture><bodyguard/><script src=x>", "<script src"},
        InsertionCase{"NeitherScriptNorBody", "<p>only text</p>", ""},
        InsertionCase{"EmptyPage", "", ""}),
    [](const testing::TestParamInfo<InsertionCase>& info) { return info.param.name; });

} // namespace
