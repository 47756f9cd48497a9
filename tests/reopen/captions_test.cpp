/*
 * Tests that captions published with records come back unchanged from the page db.htm through
 * ReadPublishedFolder, and that a page that is not byte for byte as published is refused with the
 * page's path, a line and a column. ViewerPage publishes two records with captions Fruit and R&D,
 * then each test edits, cuts, extends or empties the page before reading. A missing page gives
 * empty captions while the records are still read, whereas an empty page is refused.
 */
#include "reopen/published_folder.h"

#include "publish/publish.h"
#include "tests/reopen/finish_input.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>


namespace {

struct CaptionsCase
{
    const char* name;
    Captions captions;
};

void PrintTo(const CaptionsCase& captionsCase, std::ostream* out)
{
    *out << captionsCase.name;
}

// Captions with markup characters, reference-like text, non-ASCII UTF-8, line ends, tabs and
// printf-style text must all read back as typed.
const CaptionsCase kCaptionsCases[] = {
    {"PlainNames", {"Fruit", "Colour", "Weight", "Price"}},
    {"TwoNamesAndTwoEmpty", {"Name", "Address", "", ""}},
    {"MarkupCharacters", {"R&D", "\"quoted\"", "<b>", "a > b"}},
    {"TextThatLooksLikeReferences", {"&amp;", "&#65;", "&quot", "&#x41;"}},
    {"NonAsciiText",
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
            "\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8D\x8E", "\xC2\xA0"}},
    {"LineEndsAndTabs", {"a\nb", "c\r\nd", "\re", "\tf"}},
    {"PlaceholdersAndApostrophes", {"%s", "100%", "it's", "'"}},
};

class CaptionsReadBack : public testing::TestWithParam<CaptionsCase>
{
protected:
    TemporaryFolder m_folder;
};

TEST_P(CaptionsReadBack, AsTheyWereTyped)
{
    Publish({{"Apple", "Red", "", ""}}, GetParam().captions, m_folder.Path());
    const PublishedFolder folder = ReadPublishedFolder(m_folder.Path());
    // The streamed message is evaluated only when the assertion fails, so std::get<ReadFailure>
    // runs only when the read did fail.
    ASSERT_TRUE(std::holds_alternative<PublishedRecords>(folder)) << DescribeReadFailure(std::get<ReadFailure>(folder));
    EXPECT_EQ(CaptionsOf(std::get<PublishedRecords>(folder).captions), GetParam().captions);
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptionsReadBack, testing::ValuesIn(kCaptionsCases),
    [](const testing::TestParamInfo<CaptionsCase>& info) { return std::string(info.param.name); });

class ViewerPage : public testing::Test
{
protected:
    // Runs after kRecords and m_folder are initialized; R&D gives the page an escaped ampersand
    // for tests to edit.
    ViewerPage() { Publish(kRecords, {"Fruit", "R&D", "", ""}, m_folder.Path()); }

    std::variant<PublishedRecords, ReadFailure> Read() const
    {
        PublishedFolder folder = ReadPublishedFolder(m_folder.Path());
        if (auto* failure = std::get_if<ReadFailure>(&folder))
            return *failure;
        // Moves the records out of the variant rather than copying them.
        return std::get<PublishedRecords>(std::move(folder));
    }

    // The page with one piece of it replaced.
    void EditPage(std::string_view from, std::string_view to) const
    {
        std::string page = ReadFile(m_folder / "db.htm");
        const std::size_t at = page.find(from);
        // Only the first occurrence is replaced; a failed ASSERT returns from this helper only, so
        // the test goes on and reads the unedited page.
        ASSERT_NE(at, std::string::npos);
        WriteFile(m_folder / "db.htm", page.replace(at, from.size(), to));
    }

    void ExpectRefusedAt(std::uint64_t line, std::uint64_t column) const
    {
        const auto read = Read();
        ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
        const ReadFailure& failure = std::get<ReadFailure>(read);
        EXPECT_EQ(failure.file, m_folder / "db.htm");
        // The reason must say the page was changed after publishing, and the position is where the
        // page first differs.
        EXPECT_NE(failure.reason.find("changed after publishing"), std::string::npos) << failure.reason;
        ASSERT_TRUE(failure.position);
        EXPECT_EQ(failure.position->line, line);
        EXPECT_EQ(failure.position->column, column);
    }

    void ExpectEmptyCaptionsAndTheRecords() const
    {
        const auto read = Read();
        ASSERT_TRUE(std::holds_alternative<PublishedRecords>(read));
        EXPECT_EQ(CaptionsOf(std::get<PublishedRecords>(read).captions), Captions {});
        EXPECT_EQ(RecordsOf(std::get<PublishedRecords>(read).rows), kRecords);
    }

    const std::vector<Record> kRecords {{"Apple", "Red", "", ""}, {"Lemon", "Yellow", "", ""}};
    TemporaryFolder m_folder;
};

TEST_F(ViewerPage, MissingPageGivesEmptyCaptions)
{
    std::filesystem::remove(m_folder / "db.htm");
    ExpectEmptyCaptionsAndTheRecords();
}

TEST_F(ViewerPage, InvalidUtf8IsRefusedWhereItStandsWithTheByte)
{
    // Puts one byte that is not UTF-8 into a caption value; the message must give its position and
    // its value in hex.
    EditPage("VALUE=\"Fruit\"", "VALUE=\"Fr\xFCit\"");
    const auto read = Read();
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    EXPECT_EQ(DescribeReadFailure(std::get<ReadFailure>(read)),
        "Tabloom cannot read " + (m_folder / "db.htm").string() + " at line 88, column 33: byte 0xFC is not UTF-8.");
}

TEST_F(ViewerPage, NulByteIsRefusedWhereItStands)
{
    // A zero byte inside the page text is refused with its position.
    EditPage("Please update!", std::string("Please\0update!", 15));
    const auto read = Read();
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    EXPECT_EQ(DescribeReadFailure(std::get<ReadFailure>(read)),
        "Tabloom cannot read " + (m_folder / "db.htm").string() + " at line 8, column 48: NUL byte.");
}

TEST_F(ViewerPage, PageChangedByHandIsRefusedWhereItDiffers)
{
    EditPage("Please update!", "Please upgrade!");
    ExpectRefusedAt(8, 51);
}

TEST_F(ViewerPage, CaptionChangedToTextTabloomWouldEscapeIsRefused)
{
    // An ampersand standing for itself, as a page written before captions were escaped has it.
    EditPage("VALUE=\"R&amp;D\"", "VALUE=\"R&D\"");
    ExpectRefusedAt(89, 33);
}

TEST_F(ViewerPage, PageCutShortIsRefusedAtItsEnd)
{
    const std::string page = ReadFile(m_folder / "db.htm");
    // Drops the last ten bytes; the refusal points at the end of what is left.
    WriteFile(m_folder / "db.htm", page.substr(0, page.size() - 10));
    ExpectRefusedAt(104, 7);
}

TEST_F(ViewerPage, TextAfterThePageIsRefused)
{
    // Even a bare line end after the page's end is refused.
    WriteFile(m_folder / "db.htm", ReadFile(m_folder / "db.htm") + "\r\n");
    ExpectRefusedAt(105, 8);
}

TEST_F(ViewerPage, EmptyPageIsRefused)
{
    WriteFile(m_folder / "db.htm", "");
    ExpectRefusedAt(1, 1);
}

TEST_F(ViewerPage, RefusalMessageNamesThePageLineAndColumn)
{
    EditPage("Please update!", "Please upgrade!");
    const auto read = Read();
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(read));
    EXPECT_EQ(DescribeReadFailure(std::get<ReadFailure>(read)),
        "Tabloom cannot read " + (m_folder / "db.htm").string()
            + " at line 8, column 51: the page differs here from the one Tabloom writes; it was changed after "
              "publishing, and publishing again would overwrite the change.");
}

} // namespace
