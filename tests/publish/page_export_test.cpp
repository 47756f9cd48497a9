/*
 * Checks that the published files can be built into one self-contained page and saved. The
 * data-block tests pass hostile text through AppendDataBlockText and undo it with a local copy of
 * the emulation's rule, so the escaping and that rule must stay in step. TodayPage publishes real
 * files into a temporary folder and builds pages from them as read back. The refusal cases each
 * spoil one file and expect the problem to name it. SavedPage publishes once in SetUp and exports
 * into a second folder, whose listing shows what a save leaves behind.
 */
#include "publish/page_export.h"

#include "publish/publish.h"
#include "tests/publish/child_process.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <cctype>
#include <csignal>

#include <sys/resource.h>

namespace {

// What the emulation does to a data block's text: drop the backslash after every "<".
std::string RestoredFromDataBlock(const std::string& block)
{
    // Keeps every byte except one backslash right after each "<". A block holding a bracket and
    // two backslashes therefore restores to a bracket and one backslash, since only the first
    // backslash after the bracket goes.
    std::string document;
    for (std::size_t index = 0; index < block.size(); ++index) {
        document += block[index];
        // The bound check lets a "<" at the very end stand as it is, which the BracketAtTheEnd
        // case relies on.
        if (block[index] == '<' && index + 1 < block.size() && block[index + 1] == '\\')
            ++index;
    }
    return document;
}

// The files a page is built from, read here on their own, as they stand in folder.
PublishedFiles ReadPublishedFiles(const std::filesystem::path& folder)
{
    // Each slot of documents is paired by index with the same slot of kEmbeddedDocumentNames, so
    // both must list the documents in one order.
    PublishedFiles files;
    files.page = ReadFile(folder / "db.htm");
    files.searchScript = ReadFile(folder / "findT.js");
    files.styleSheet = ReadFile(folder / "db.css");
    for (std::size_t index = 0; index < files.documents.size(); ++index)
        files.documents[index] = ReadFile(folder / kEmbeddedDocumentNames[index]);
    return files;
}

std::string Lowercase(std::string text)
{
    // The cast to unsigned char keeps bytes above 127, as in UTF-8 text, out of the negative range
    // std::tolower does not accept. Lowering lets one search catch every letter case of a tag,
    // such as "</SCRIPT ".
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// One text to pass through AppendDataBlockText; name also becomes the generated test name.
struct DataBlockCase
{
    const char* name;
    std::string document;
};

// Lets GoogleTest print a case by its name rather than dumping its bytes.
void PrintTo(const DataBlockCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class DataBlockText : public testing::TestWithParam<DataBlockCase>
{
};

// Besides the end tag, "<script" and "<!--" are checked because the HTML parser treats both
// specially inside script data, where together they can keep a later end tag from closing the
// element. The last check proves that the one-backslash rule above undoes the escaping exactly.
TEST_P(DataBlockText, NeitherEndsNorEscapesItsScriptElementAndRestoresExactly)
{
    std::string block;
    AppendDataBlockText(block, GetParam().document);
    const std::string lowered = Lowercase(block);
    EXPECT_EQ(lowered.find("</script"), std::string::npos) << block;
    EXPECT_EQ(lowered.find("<script"), std::string::npos) << block;
    EXPECT_EQ(lowered.find("<!--"), std::string::npos) << block;
    EXPECT_EQ(RestoredFromDataBlock(block), GetParam().document);
}

// BackslashAfterOpeningBracket has backslashes already following "<". Escaping must add one before
// them, or restoring would drop an original one. BracketAtTheEnd has nothing after its bracket.
INSTANTIATE_TEST_SUITE_P(
    HostileSequences, DataBlockText,
    testing::Values(DataBlockCase {"ScriptEndTag", "<a></script><script>alert(1)</script></a>"},
                    DataBlockCase {"UppercaseScriptEndTag", "<a></SCRIPT ></a>"},
                    DataBlockCase {"CommentOpening", "<a><!--<script></a>"},
                    DataBlockCase {"BackslashAfterOpeningBracket", "<\\<\\\\<<\\"},
                    DataBlockCase {"BracketAtTheEnd", "text<"},
                    DataBlockCase {"OrdinaryMarkup", "<db><dbparent><fld1>a &lt; b</fld1></dbparent></db>"}),
    [](const testing::TestParamInfo<DataBlockCase>& info) { return info.param.name; });

// Text with no hostile sequence comes out byte for byte, so the XML declaration and the record
// tags gain no backslash. The page tests below rely on this when they search for the published
// documents unchanged.
TEST(DataBlockText, LeavesTabloomsOwnMarkupAsItIs)
{
    const std::string document = "<?xml version=\"1.0\"?>\r\n<db>\r\n<dbparent><fld1>x</fld1></dbparent>\r\n</db>";
    std::string block;
    AppendDataBlockText(block, document);
    EXPECT_EQ(block, document);
}

// Builds pages from what Publish really wrote, read back from a temporary folder owned by the
// fixture.
class TodayPage : public testing::Test
{
protected:
    PublishedFiles Published(const std::vector<Record>& rows, const Captions& captions)
    {
        Publish(rows, captions, m_folder.Path());
        return ReadPublishedFiles(m_folder.Path());
    }

    TemporaryFolder m_folder;
};

TEST_F(TodayPage, CarriesEveryFileInlineAndNamesNoOtherFile)
{
    const PublishedFiles files = Published({{"Apple", "Red", "", ""}}, {"Fruit", "Colour", "", ""});
    const PageExport page = BuildTodayPage(files, "window.emulated = true;");
    ASSERT_EQ(page.problem, "");
    const std::string& text = page.text;
    EXPECT_TRUE(text.starts_with("<HTML>\r\n<HEAD>\r\n<meta charset=\"UTF-8\">\r\n<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none';"));
    // The emulation must stand verbatim in a script element of its own, with CRLF line ends around
    // it.
    EXPECT_NE(text.find("<script>\r\nwindow.emulated = true;\r\n</script>"), std::string::npos);
    EXPECT_NE(text.find(files.searchScript), std::string::npos);
    EXPECT_NE(text.find(files.styleSheet), std::string::npos);
    for (std::size_t index = 0; index < files.documents.size(); ++index) {
        const std::string block = std::string("data-tabloom-document=\"") + kEmbeddedDocumentNames[index] + "\">"
            + files.documents[index] + "</script>";
        EXPECT_NE(text.find(block), std::string::npos) << kEmbeddedDocumentNames[index];
    }
    // The first "src=" in the page must be the one naming by1.xsl; if neither appears, both sides
    // are npos and still match.
    EXPECT_EQ(text.find("src="), text.find("src=\"by1.xsl\"")) << "only the islands name files, and they are embedded";
    // The link to db.css is gone, since the style sheet travels inline.
    EXPECT_EQ(text.find("HREF=\"db.css\""), std::string::npos);
    // From "</HEAD>" on, the page is db.htm as published, so only the head is rebuilt.
    EXPECT_TRUE(text.ends_with(files.page.substr(files.page.find("</HEAD>"))));
}

// A thousand rows and a 50000-byte emulation. The page may add no more than 1024 bytes to these
// inputs, so the wrapping costs a fixed amount, not an amount per row.
TEST_F(TodayPage, IsAtMostThePublishedFilesAndTheEmulationAndASmallConstant)
{
    const std::string emulation(50000, 'e');
    const PublishedFiles files = Published(std::vector<Record>(1000, Record {"a", "b<c>&", "d", ""}), {"A", "B", "", ""});
    std::size_t published = files.page.size() + files.searchScript.size() + files.styleSheet.size();
    for (const std::string& document : files.documents)
        published += document.size();
    EXPECT_LE(BuildTodayPage(files, emulation).text.size(), published + emulation.size() + 1024);
}

TEST_F(TodayPage, RefusesAnEmulationThatWouldEndItsOwnScriptElement)
{
    // The emulation is copied in verbatim, so one holding an end tag is refused. The result is no
    // text at all and a problem naming the cause.
    const PageExport page = BuildTodayPage(Published({}, {"A", "B", "", ""}), "// ends here </script>");
    EXPECT_EQ(page.text, "");
    EXPECT_NE(page.problem.find("The emulation holds an end tag"), std::string::npos) << page.problem;
}

// spoil is a plain function pointer, so each case's lambda must capture nothing. problem is text
// the refusal message must contain.
struct RefusalCase
{
    const char* name;
    void (*spoil)(PublishedFiles&);
    const char* problem;
};

void PrintTo(const RefusalCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class TodayPageRefusal : public TodayPage, public testing::WithParamInterface<RefusalCase>
{
};

TEST_P(TodayPageRefusal, NamesTheFileThatCannotBeEmbedded)
{
    // Each case publishes afresh, then spoils one file in memory only; the files on disk stay as
    // written.
    PublishedFiles files = Published({}, {"A", "B", "", ""});
    GetParam().spoil(files);
    const PageExport page = BuildTodayPage(files, "");
    EXPECT_EQ(page.text, "");
    EXPECT_NE(page.problem.find(GetParam().problem), std::string::npos) << page.problem;
}

// Erasing the five characters of "<LINK" assumes db.htm holds that tag. The mixed-case "</Script>"
// shows that the check on the search script ignores letter case.
INSTANTIATE_TEST_SUITE_P(
    SpoiledFiles, TodayPageRefusal,
    testing::Values(RefusalCase {"PageEditedByHand", [](PublishedFiles& files) { files.page = "<html><body>mine</body></html>"; }, "db.htm"},
                    RefusalCase {"PageWithoutItsStyleSheetLink",
                                 [](PublishedFiles& files) { files.page.erase(files.page.find("<LINK"), 5); }, "db.htm"},
                    RefusalCase {"ScriptEndTagInTheSearchScript", [](PublishedFiles& files) { files.searchScript += "</Script>"; }, "findT.js"},
                    RefusalCase {"StyleEndTagInTheStyleSheet", [](PublishedFiles& files) { files.styleSheet += "</style>"; }, "db.css"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// SetUp publishes one row into m_folder. Pages are saved into m_target, kept apart so that listing
// it shows exactly what ExportPage left.
class SavedPage : public testing::Test
{
protected:
    void SetUp() override { Publish({{"Apple", "Red", "", ""}}, {"Fruit", "Colour", "", ""}, m_folder.Path()); }

    TemporaryFolder m_folder;
    TemporaryFolder m_target;
};

TEST_F(SavedPage, IsThePageBuiltFromTheFilesOnDisk)
{
    const auto file = m_target / "db-today.htm";
    // ExportPage gives no value on success and a problem text on failure.
    ASSERT_EQ(ExportPage(m_folder.Path(), file, "window.emulated = true;"), std::nullopt);

    EXPECT_EQ(ReadFile(file), BuildTodayPage(ReadPublishedFiles(m_folder.Path()), "window.emulated = true;").text);
    // Only the saved page remains in the target folder, so nothing written on the way to it stays
    // beside it.
    EXPECT_EQ(FilesIn(m_target.Path()), std::set<std::string>({"db-today.htm"}));
}

// folderInItsPlace puts a directory where the removed file was; reason is the system's text for
// the expected error.
struct UnreadableCase
{
    const char* name;
    const char* file;
    bool folderInItsPlace;
    const char* reason;
};

void PrintTo(const UnreadableCase& testCase, std::ostream* out)
{
    *out << testCase.name;
}

class SavedPageUnreadable : public SavedPage, public testing::WithParamInterface<UnreadableCase>
{
};

TEST_P(SavedPageUnreadable, NamesThePublishedFileAndWritesNothing)
{
    const auto published = m_folder / GetParam().file;
    // The file is removed first so that a directory can take its path.
    std::filesystem::remove(published);
    if (GetParam().folderInItsPlace)
        std::filesystem::create_directory(published);
    const auto problem = ExportPage(m_folder.Path(), m_target / "page.htm", "");
    ASSERT_TRUE(problem.has_value());
    // The message has the form "<path> cannot be read: <reason>". The target stays empty, so a
    // file that cannot be read stops the export before any write.
    EXPECT_EQ(*problem, published.string() + " cannot be read: " + GetParam().reason);
    EXPECT_TRUE(FilesIn(m_target.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Files, SavedPageUnreadable,
                         testing::Values(UnreadableCase {"MissingPage", "db.htm", false, "No such file or directory"},
                                         UnreadableCase {"MissingStylesheet", "by3.xsl", false, "No such file or directory"},
                                         UnreadableCase {"FolderInPlaceOfTheRecords", "db.xml", true, "Is a directory"}),
                         [](const testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

TEST_F(SavedPage, ThatCannotBeWrittenLeavesTheOldFileAndNoOther)
{
    const auto file = m_target / "page.htm";
    WriteFile(file, "the page saved before");
    // A file-size limit makes the write fail after some bytes have gone to disk.
    const auto report = RunInChildProcess([&] {
        // Ignoring SIGXFSZ turns a write past the limit into an EFBIG error, "File too large",
        // instead of the signal ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limits of 4096 bytes lie far below the 100000-byte emulation, so the page
        // cannot be saved whole. The limit ends with the child.
        const rlimit limit {4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        // A successful save returns "saved", which fails the message check below.
        return ExportPage(m_folder.Path(), file, std::string(100000, 'e')).value_or("saved");
    });
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->find("The page could not be saved as " + file.string() + ": File too large"), std::string::npos) << *report;
    // The earlier page survives unchanged, and no partly written file stays next to it.
    EXPECT_EQ(ReadFile(file), "the page saved before");
    EXPECT_EQ(FilesIn(m_target.Path()), std::set<std::string>({"page.htm"}));
}

TEST_F(SavedPage, IntoAMissingFolderSaysWhy)
{
    const auto file = m_target / "missing" / "page.htm";
    const auto problem = ExportPage(m_folder.Path(), file, "");
    ASSERT_TRUE(problem.has_value());
    // The same "The page could not be saved as <path>: <reason>" form, here with ENOENT's text
    // because the folder does not exist.
    EXPECT_EQ(*problem, "The page could not be saved as " + file.string() + ": No such file or directory");
}

} // namespace
