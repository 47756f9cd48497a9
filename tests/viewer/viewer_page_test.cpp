/*
 * Checks the viewer page built from four sort buttons against a stored page holding a mark where
 * each caption goes, for captions of many kinds: empty, with percent signs or blanks, outside
 * ASCII, ill-formed UTF-8, and carrying quotes or markup. PageFor fills the marks with each
 * caption as it must appear in the page, BuildPage goes through BuildSortButton and
 * BuildViewerPage, and the two results must match exactly. Further tests check each button's sort
 * call and, when Node is available, that the page's inline scripts parse.
 */
#include "viewer/viewer_page.h"

#include "tests/viewer/script_check.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The page with @CAPTION1@ to @CAPTION4@ where the sort buttons' captions go.
const std::string kPageWithCaptionMarks =
#include "tests/viewer/expected_page.inc"
    ;

// Fills the stored page's marks with the captions as they must appear in it, already escaped.
std::string PageFor(const std::array<std::string, 4>& captionsAsWritten)
{
    std::string page = kPageWithCaptionMarks;
    for (std::size_t position = 0; position < 4; ++position) {
        const std::string mark = "@CAPTION" + std::to_string(position + 1) + "@";
        // Each mark is expected once; only its first occurrence is replaced.
        page.replace(page.find(mark), mark.size(), captionsAsWritten[position]);
    }
    return page;
}

// Builds the page the way the program does, button positions 1 to 4 taking captions 0 to 3.
std::string BuildPage(const std::array<std::string, 4>& captions)
{
    std::array<std::string, 4> sortButtons;
    for (int position = 1; position <= 4; ++position)
        sortButtons[position - 1] = BuildSortButton(position, captions[position - 1]);
    return BuildViewerPage(sortButtons);
}

struct CaptionCase
{
    const char* name;
    std::array<std::string, 4> captions;
    // The same captions as the page must spell them, with escapes and character references.
    std::array<std::string, 4> captionsAsWritten;
};

void PrintTo(const CaptionCase& captionCase, std::ostream* out)
{
    *out << captionCase.name;
}

class ViewerPageCaptions : public testing::TestWithParam<CaptionCase>
{
};

// The expected page is first held to its documented size on disk without captions, 3022 bytes.
TEST_P(ViewerPageCaptions, GiveThePageWithEachCaptionInItsButton)
{
    // With empty captions the stored page has every mark removed, and its size is counted as
    // BytesOnDisk counts it.
    ASSERT_EQ(BytesOnDisk(PageFor({"", "", "", ""})), 3022u);
    EXPECT_EQ(BuildPage(GetParam().captions), PageFor(GetParam().captionsAsWritten));
}

const CaptionCase kCaptionCases[] = {
    {"FourEmpty", {"", "", "", ""}, {"", "", "", ""}},
    {"TwoCategories", {"Name", "Address", "", ""}, {"Name", "Address", "", ""}},
    {"FourCategories", {"Fruit", "Colour", "Taste", "Price"}, {"Fruit", "Colour", "Taste", "Price"}},
    {"PercentSigns", {"%", "%s", "%d%%", "100%s%s"}, {"%", "%s", "%d%%", "100%s%s"}},
    {"BlanksStayAsTyped", {" Size ", "  ", "\t", "a  b"}, {" Size ", "  ", "\t", "a  b"}},
    // The page names no character set, so characters outside ASCII travel as references.
    {"NonAsciiAsReferences",
     {"Größe", "цвет", "名前", "\xF0\x9F\x8D\x8B"},
     {"Gr&#246;&#223;e", "&#1094;&#1074;&#1077;&#1090;", "&#21517;&#21069;", "&#127819;"}},
    {"IllFormedUtf8AsReplacementCharacters",
     {"a\xFF" "b", "\xC3", "\xE2\x82", "\xED\xA0\x80"},
     {"a&#65533;b", "&#65533;", "&#65533;", "&#65533;&#65533;&#65533;"}},
    {"DoubleQuote", {"Size \"XL\"", "\"", "a\"b", "\"\""}, {"Size &quot;XL&quot;", "&quot;", "a&quot;b", "&quot;&quot;"}},
    {"MarkupCharacters",
     {"<b>bold</b>", "Fish & Chips", "&amp;", "\"><script>alert(1)</script>"},
     {"&lt;b&gt;bold&lt;/b&gt;", "Fish &amp; Chips", "&amp;amp;", "&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"}},
    {"ApostropheStaysAsTyped", {"it's", "'", "", ""}, {"it's", "'", "", ""}},
};

INSTANTIATE_TEST_SUITE_P(Captions, ViewerPageCaptions, testing::ValuesIn(kCaptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SortButton, CarriesItsPositionsIsland)
{
    for (int position = 1; position <= 4; ++position) {
        const std::string button = BuildSortButton(position, "Caption");
        // Each button calls sort with the island of its own position, by1 to by4.
        EXPECT_NE(button.find("VALUE=\"Caption\" onclick=\"sort(by" + std::to_string(position) + ".XMLDocument);\""),
                  std::string::npos)
            << button;
    }
}

// The inline scripts of the page: the bodies of its SCRIPT elements that have no src.
std::vector<std::string> InlineScripts(const std::string& page)
{
    std::vector<std::string> scripts;
    const std::string start = "<SCRIPT>";
    const std::string end = "</SCRIPT>";
    // Only an exact "<SCRIPT>" tag matches, so an element with attributes such as src is skipped;
    // the next search starts one past the last match.
    for (auto open = page.find(start); open != std::string::npos; open = page.find(start, open + 1)) {
        const auto body = open + start.size();
        // The body runs up to the first closing tag after it.
        scripts.push_back(page.substr(body, page.find(end, body) - body));
    }
    return scripts;
}

TEST(ViewerPage, InlineScriptsAreValidJavaScript)
{
    SKIP_WITHOUT_NODE();
    // The captions carry a double quote and markup characters, so the scripts are checked on a
    // page built with them.
    const auto scripts = InlineScripts(BuildPage({"Size \"XL\"", "<&>", "", ""}));
    // The page holds exactly two inline scripts.
    ASSERT_EQ(scripts.size(), 2u);
    for (const auto& script : scripts)
        EXPECT_EQ(NodeSyntaxErrors(script), "") << script;
}

TEST(ViewerPage, NodeRejectsABrokenScript)
{
    // The syntax check itself must be able to fail, or the checks above prove nothing.
    SKIP_WITHOUT_NODE();
    // An unclosed function body, which any working syntax check must reject.
    EXPECT_NE(NodeSyntaxErrors("function sort(xsldoc){\n"), "");
}

} // namespace
