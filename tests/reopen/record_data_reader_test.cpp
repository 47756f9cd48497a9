/*
 * Checks how db.xml is turned into records, through a table of files: each accepted file must give
 * exactly its records, and each refused one a reason containing a given fragment and, where one
 * applies, the exact line and column. Document, RecordElement and Fields build files in the
 * program's layout, so every element falls on a known line. Further tests cover UTF-8 checked
 * across the mebibyte pieces of a read, the full message wording, an exception from the record
 * sink, and the progress calls made every 4096 records, including the stop that a false return
 * brings.
 */
#include "reopen/published_file.h"
#include "reopen/published_folder.h"

#include "publish/publish.h"
#include "tests/publish/child_process.h"
#include "tests/reopen/finish_input.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// db.xml as Tabloom lays it out, around the given records text.
std::string Document(const std::string& records)
{
    return kDeclaration + std::string("<db>\n") + records + "\n</db>";
}

std::string RecordElement(const std::string& fields)
{
    return "\n<dbparent>\n" + fields + "\n</dbparent>\n";
}

std::string Fields(const std::string& one, const std::string& two, const std::string& three, const std::string& four)
{
    return "<fld1>" + one + "</fld1>\n<fld2>" + two + "</fld2>\n<fld3>" + three + "</fld3>\n<fld4>" + four
        + "</fld4>";
}

// A document type whose entities grow ten-fold at each of nine steps: a billion "lol"s from a
// thousand bytes, were a parser to expand them.
std::string EntityBomb()
{
    // lol0 is one "lol", and each of lol1 to lol9 holds ten references to the level below, so lol9
    // stands for 10^9 of them. The caller appends the root that uses it.
    std::string declarations = "<!DOCTYPE db [\n<!ENTITY lol0 \"lol\">\n";
    for (int level = 1; level <= 9; ++level) {
        declarations += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int copy = 0; copy < 10; ++copy)
            declarations += "&lol" + std::to_string(level - 1) + ';';
        declarations += "\">\n";
    }
    return declarations + "]>\n";
}

struct ReaderCase
{
    const char* name;
    // The file as it stands on disk.
    std::string bytes;
    // Expected only for an accepted file; empty for a refused one.
    std::vector<Record> records;
    // For a file that is refused: a part of the reason, and the line and column it names: where
    // the markup or text at fault begins, the character a person has to look for, or for a fault
    // in the XML itself where expat found it (the name of a mismatched end tag, the "[" before a
    // document type's declarations, which is as far as expat reads of them).
    const char* reason = nullptr;
    // Empty where the refusal has no place, as for an empty file.
    std::optional<FilePosition> position;
};

ReaderCase Accepted(const char* name, std::string bytes, std::vector<Record> records)
{
    return {name, std::move(bytes), std::move(records), nullptr, std::nullopt};
}

ReaderCase Refused(const char* name, std::string bytes, const char* reason, std::optional<FilePosition> position)
{
    return {name, std::move(bytes), {}, reason, position};
}

void PrintTo(const ReaderCase& readerCase, std::ostream* out)
{
    *out << readerCase.name;
}

std::vector<ReaderCase> ReaderCases()
{
    const std::string twoRecords
        = RecordElement(Fields("Apple", "Red", "", "")) + RecordElement(Fields("Lemon", "Yellow", "", ""));
    return {
        Accepted("EmptyRecordListReadsAsNoRecords", OnDisk(Document("")), {}),
        Accepted("RecordsComeInFileOrder",
            OnDisk(Document(twoRecords + RecordElement(Fields("Apple", "Green", "1", "2")))),
            {{"Apple", "Red", "", ""}, {"Lemon", "Yellow", "", ""}, {"Apple", "Green", "1", "2"}}),
        Accepted("EveryEntityAndCharacterReferenceReadsBack",
            OnDisk(Document(
                RecordElement(Fields("&amp;&lt;&gt;", "a&#13;b", "&quot;&apos;", "&#65;&#x42;&#xe9;&#x1F600;")))),
            {{"&<>", "a\rb", "\"'", "AB\xC3\xA9\xF0\x9F\x98\x80"}}),
        Accepted("LineFeedsTabsAndBlanksInACellStay",
            OnDisk(Document(RecordElement(Fields(" a\nb ", "\tc\t", "\n", "  ")))), {{" a\nb ", "\tc\t", "\n", "  "}}),
        Accepted("CarriageReturnBeforeLineFeedStays", OnDisk(Document(RecordElement(Fields("a&#13;\nb", "", "", "")))),
            {{"a\r\nb", "", "", ""}}),
        Accepted("NonAsciiTextReadsAsUtf8",
            OnDisk(Document(RecordElement(Fields("Gr\xC3\xBCn", "\xE6\x9D\xB1", "", "")))),
            {{"Gr\xC3\xBCn", "\xE6\x9D\xB1", "", ""}}),
        Accepted("PercentSignsStayText", OnDisk(Document(RecordElement(Fields("%s", "100%", "%d", "%")))),
            {{"%s", "100%", "%d", "%"}}),
        Accepted("CdataSectionReadsAsItsText", OnDisk(Document(RecordElement(Fields("<![CDATA[a<b&c]]>", "", "", "")))),
            {{"a<b&c", "", "", ""}}),
        Accepted("EmptyElementTagReadsAsEmptyCell",
            OnDisk(Document(RecordElement("<fld1>x</fld1><fld2/><fld3/><fld4/>"))), {{"x", "", "", ""}}),

        Refused("EmptyFileIsRefused", "", "the file is empty", std::nullopt),
        Refused("CutFileIsRefused", OnDisk(Document(twoRecords)).substr(0, 130), "cut short", FilePosition {9, 1}),
        Refused("DeclarationAloneIsRefused", OnDisk(kDeclaration), "cut short", FilePosition {2, 1}),
        Refused("WrongRootIsRefused", OnDisk(kDeclaration + std::string("<records>\n</records>")),
            "the root element is <records>, where Tabloom writes <db>", FilePosition {2, 1}),
        Refused("ExtraElementInARecordIsRefused",
            OnDisk(Document(RecordElement(Fields("a", "b", "c", "d") + "\n<fld5>e</fld5>"))),
            "<fld5> follows <fld4>, where Tabloom ends the record", FilePosition {9, 1}),
        Refused("ElementBesideTheRecordsIsRefused", OnDisk(Document(twoRecords + "<note>x</note>")),
            "<note> is not an element Tabloom writes in <db>", FilePosition {17, 1}),
        Refused("ElementInsideAFieldIsRefused", OnDisk(Document(RecordElement(Fields("<b>bold</b>", "", "", "")))),
            "<b> stands inside a field", FilePosition {5, 7}),
        Refused("FieldsOutOfOrderAreRefused",
            OnDisk(Document(RecordElement("<fld2>b</fld2>\n<fld1>a</fld1>\n<fld3></fld3>\n<fld4></fld4>"))),
            "<fld2> stands where Tabloom writes <fld1>", FilePosition {5, 1}),
        Refused("RecordWithoutItsLastFieldIsRefused",
            OnDisk(Document(RecordElement("<fld1>a</fld1>\n<fld2>b</fld2>\n<fld3>c</fld3>"))),
            "the record ends before <fld4>", FilePosition {8, 1}),
        Refused("AttributeIsRefused",
            OnDisk(Document("\n<dbparent id=\"7\">\n" + Fields("a", "", "", "") + "\n</dbparent>\n")),
            "<dbparent> has attributes", FilePosition {4, 1}),
        Refused("NamespaceDeclarationIsRefused", OnDisk(kDeclaration + std::string("<db xmlns=\"urn:x\">\n</db>")),
            "<db> has attributes", FilePosition {2, 1}),
        Refused("TextBetweenRecordsIsRefused", OnDisk(Document("lost words" + twoRecords)),
            "there is text between the elements", FilePosition {3, 1}),
        Refused("CommentIsRefused", OnDisk(Document("<!-- kept? -->" + twoRecords)), "there is a comment",
            FilePosition {3, 1}),
        Refused("DocumentTypeIsRefused",
            OnDisk(kDeclaration + std::string("<!DOCTYPE db [<!ENTITY x \"y\">]>\n<db>\n</db>")),
            "there is a document type declaration", FilePosition {2, 14}),
        Refused("EntityBombInADocumentTypeIsRefusedBeforeAnyExpansion",
            OnDisk(kDeclaration + EntityBomb() + "<db>" + RecordElement(Fields("&lol9;", "", "", "")) + "</db>"),
            "there is a document type declaration", FilePosition {2, 14}),
        Refused("DeclaredEntityIsNeverExpanded",
            OnDisk(kDeclaration + std::string("<!DOCTYPE db [<!ENTITY apple \"Apple\">]>\n<db>")
                + RecordElement(Fields("&apple;", "", "", "")) + "</db>"),
            "there is a document type declaration", FilePosition {2, 14}),
        Refused("ExternalEntityIsNeverFetched",
            OnDisk(kDeclaration + std::string("<!DOCTYPE db SYSTEM \"file:///etc/hostname\">\n<db>")
                + RecordElement(Fields("&host;", "", "", "")) + "</db>"),
            "there is a document type declaration", FilePosition {2, 43}),
        Refused("DocumentTypeIsRefusedBeforeItsDeclarationsAreRead",
            OnDisk(kDeclaration + std::string("<!DOCTYPE db [<!NOTHING-XML-KNOWS>]>\n<db>\n</db>")),
            "there is a document type declaration", FilePosition {2, 14}),
        Refused("ProcessingInstructionIsRefused", OnDisk(Document("<?do something?>")),
            "there is a processing instruction", FilePosition {3, 1}),
        Refused("BareAmpersandIsNotWellFormed", OnDisk(Document(RecordElement(Fields("R&D", "", "", "")))),
            "it is not well-formed XML", FilePosition {5, 10}),
        Refused("UndeclaredEntityIsRefused", OnDisk(Document(RecordElement(Fields("&nbsp;", "", "", "")))), "nbsp",
            FilePosition {5, 7}),
        Refused("MismatchedEndTagIsNotWellFormed", OnDisk(Document(RecordElement("<fld1>a</fld2>"))),
            "it is not well-formed XML", FilePosition {5, 10}),
        Refused("IllFormedUtf8IsRefusedWhereItStands", OnDisk(Document(RecordElement(Fields("ab\xC3(", "", "", "")))),
            "byte 0xC3 is not UTF-8", FilePosition {5, 9}),
        Refused("ByteThatNeverStartsUtf8IsNamed", OnDisk(Document(RecordElement(Fields("Gr\xC3\xBCn", "\xFF", "", "")))),
            "byte 0xFF is not UTF-8", FilePosition {6, 7}),
        Refused("EncodedSurrogateIsRefused", OnDisk(Document(RecordElement(Fields("\xED\xA0\x80", "", "", "")))),
            "byte 0xED is not UTF-8", FilePosition {5, 7}),
        Refused("CharacterCutAtTheEndIsRefused", OnDisk(Document("")) + "\xE6\x9D", "byte 0xE6 is not UTF-8",
            FilePosition {4, 6}),
        Refused("NulByteInAFieldIsRefused", OnDisk(Document(RecordElement(Fields("a", std::string("b\0c", 3), "", "")))),
            "NUL byte", FilePosition {6, 8}),
        Refused("NulByteBetweenElementsIsRefused", OnDisk(Document(std::string("\0", 1))), "NUL byte", FilePosition {3, 1}),
        Refused("TextInUtf16IsRefusedAtItsFirstNul", std::string("\xFF\xFE<\0d\0b\0>\0", 10), "byte 0xFF is not UTF-8",
            FilePosition {1, 1}),
        Refused("OtherDeclaredEncodingIsRefused",
            OnDisk("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<db>\n\n</db>"),
            "the file declares the encoding ISO-8859-1, where Tabloom writes UTF-8", FilePosition {1, 1}),
        Refused(
            "SecondRootIsRefused", OnDisk(Document(twoRecords) + "<db></db>"), "there is more after </db>", FilePosition {18, 6}),
    };
}

class RecordDataReader : public testing::TestWithParam<ReaderCase>
{
protected:
    PublishedFolder ReadWith(const std::string& bytes)
    {
        // The bytes are written as they stand, so the empty file and the UTF-16 case reach the
        // reader without any declaration added.
        WriteFile(m_folder / "db.xml", bytes);
        return ReadPublishedFolder(m_folder.Path());
    }

    TemporaryFolder m_folder;
};

TEST_P(RecordDataReader, ReadsWhatTabloomWritesAndRefusesTheRest)
{
    const ReaderCase& readerCase = GetParam();
    const PublishedFolder folder = ReadWith(readerCase.bytes);
    if (readerCase.reason == nullptr) {
        ASSERT_TRUE(std::holds_alternative<PublishedRecords>(folder))
            << DescribeReadFailure(std::get<ReadFailure>(folder));
        EXPECT_EQ(RecordsOf(std::get<PublishedRecords>(folder).rows), readerCase.records);
        return;
    }
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(folder));
    const ReadFailure& failure = std::get<ReadFailure>(folder);
    EXPECT_EQ(failure.file, m_folder / "db.xml");
    // Only a fragment is compared, for example "nbsp", so the words around it, some of them
    // expat's, may vary.
    EXPECT_NE(failure.reason.find(readerCase.reason), std::string::npos) << failure.reason;
    // The presence of a position must match too: an empty file is refused with none.
    ASSERT_EQ(failure.position.has_value(), readerCase.position.has_value()) << failure.reason;
    if (readerCase.position) {
        EXPECT_EQ(failure.position->line, readerCase.position->line) << failure.reason;
        EXPECT_EQ(failure.position->column, readerCase.position->column) << failure.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordDataReader, testing::ValuesIn(ReaderCases()),
    [](const testing::TestParamInfo<ReaderCase>& info) { return std::string(info.param.name); });

class PublishedFolderFiles : public testing::Test
{
protected:
    TemporaryFolder m_folder;
};

TEST_F(PublishedFolderFiles, FolderWithoutRecordDataHasNothingPublished)
{
    // Only db.xml decides whether anything was published; a db.htm alone, whatever it holds, gives
    // NothingPublished.
    WriteFile(m_folder / "db.htm", "<HTML>a page of someone else's</HTML>");
    EXPECT_TRUE(std::holds_alternative<NothingPublished>(ReadPublishedFolder(m_folder.Path())));
}

TEST_F(PublishedFolderFiles, BytesAreCheckedAcrossThePiecesTheyAreReadIn)
{
    // The check reads a mebibyte at a time: a character cut by the end of a piece is read whole,
    // and a byte after it is found at its own line and column.
    const std::string mark = "\x01";
    // \x01 appears nowhere else in the document, so finding it gives the offset at which the first
    // cell's text begins.
    const std::size_t cellStart = OnDisk(Document(RecordElement(Fields(mark, "", "", "")))).find(mark);
    // The 'a's fill the first mebibyte up to its last byte, so the first byte of the two-byte
    // character ends that piece and its second byte starts the next; the character must still be
    // read as one.
    const std::string longCell = std::string((1u << 20) - 1 - cellStart, 'a') + "\xC3\xA9";
    WriteFile(m_folder / "db.xml", OnDisk(Document(RecordElement(Fields(longCell, "x", "", "")))));
    PublishedFolder folder = ReadPublishedFolder(m_folder.Path());
    ASSERT_TRUE(std::holds_alternative<PublishedRecords>(folder)) << DescribeReadFailure(std::get<ReadFailure>(folder));
    EXPECT_EQ(RecordsOf(std::get<PublishedRecords>(folder).rows), (std::vector<Record> {{longCell, "x", "", ""}}));

    WriteFile(m_folder / "db.xml", OnDisk(Document(RecordElement(Fields(longCell, "x\nx\nx\ny\xFF", "", "")))));
    folder = ReadPublishedFolder(m_folder.Path());
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(folder));
    EXPECT_EQ(DescribeReadFailure(std::get<ReadFailure>(folder)),
        "Tabloom cannot read " + (m_folder / "db.xml").string() + " at line 9, column 2: byte 0xFF is not UTF-8.");
}

TEST_F(PublishedFolderFiles, MessageNamesTheFileLineAndColumn)
{
    WriteFile(m_folder / "db.xml", OnDisk(Document(RecordElement(Fields("R&D", "", "", "")))));
    const PublishedFolder folder = ReadPublishedFolder(m_folder.Path());
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(folder));
    // The reason ends with expat's own text for the error in parentheses, here "invalid token".
    EXPECT_EQ(DescribeReadFailure(std::get<ReadFailure>(folder)),
        "Tabloom cannot read " + (m_folder / "db.xml").string()
            + " at line 5, column 10: it is not well-formed XML (invalid token).");
}

TEST_F(PublishedFolderFiles, ExceptionInTheSinkComesOutOfTheReadingAndStopsIt)
{
    // Running out of memory while the records are kept must end the reading there, and say so.
    const std::string records = RecordElement(Fields("a", "", "", "")) + RecordElement(Fields("b", "", "", ""))
        + RecordElement(Fields("c", "", "", ""));
    WriteFile(m_folder / "db.xml", OnDisk(Document(records)));
    std::vector<std::string> handedOver;
    const RecordSink sink = [&handedOver](const RecordCells& cells) {
        // The sink is handed one record at a time, in file order; throwing on the second stands
        // for running out of memory while the records are kept.
        if (cells[0] == "b")
            throw std::bad_alloc();
        handedOver.emplace_back(cells[0]);
    };
    EXPECT_THROW(ReadRecordCells(m_folder / "db.xml", sink), std::bad_alloc);
    // Only "a" arrives: the exception leaves ReadRecordCells at "b", and "c" is never handed over.
    EXPECT_EQ(handedOver, std::vector<std::string> {"a"});
}

// Reads db.xml as the worker thread does, through the opened file, telling progress; the calls
// made to progress, and what came of the reading.
class ProgressOfReading : public testing::Test
{
protected:
    struct Told
    {
        std::uint64_t done;
        std::uint64_t total;
    };

    // progress answers false on the call whose count, after it is recorded, equals stopAtCall. The
    // count is at least 1 by then, so a stopAtCall of 0 never stops the reading.
    std::optional<RecordDataReading> Read(std::size_t records, std::size_t stopAtCall)
    {
        std::string text;
        for (std::size_t record = 0; record < records; ++record)
            text += RecordElement(Fields("Fruit " + std::to_string(record), "Red", "", ""));
        WriteFile(m_folder / "db.xml", OnDisk(Document(text)));
        auto opened = OpenPublishedFile(m_folder / "db.xml");
        // std::get throws if the open failed, which ends the test with that exception.
        auto& file = *std::get<std::unique_ptr<QFile>>(opened);
        const ReadProgress progress = [&](std::uint64_t done, std::uint64_t total) {
            m_told.push_back({done, total});
            return m_told.size() != stopAtCall;
        };
        return ReadRecordData(file, m_folder / "db.xml", progress);
    }

    TemporaryFolder m_folder;
    std::vector<Told> m_told;
};

// 3 * 4096 + 5 = 12293 records give calls after records 4096, 8192 and 12288; the last five
// records bring no fourth call. Since the first record is "Fruit 0", the last one is "Fruit
// 12292".
TEST_F(ProgressOfReading, IsToldEvery4096RecordsHowManyBytesWereRead)
{
    const auto reading = Read(3 * 4096 + 5, 0);
    ASSERT_TRUE(reading.has_value());
    ASSERT_TRUE(std::holds_alternative<std::vector<ListRow>>(*reading));
    const auto& rows = std::get<std::vector<ListRow>>(*reading);
    ASSERT_EQ(rows.size(), 3 * 4096 + 5);
    EXPECT_EQ(rows.back()[0], "Fruit 12292");
    ASSERT_EQ(m_told.size(), 3u);
    const auto size = std::filesystem::file_size(m_folder / "db.xml");
    for (std::size_t call = 0; call < m_told.size(); ++call) {
        EXPECT_EQ(m_told[call].total, size);
        EXPECT_GT(m_told[call].done, 0u);
        EXPECT_LE(m_told[call].done, size);
        if (call > 0) {
            // Only non-decreasing is required here, where the folder reading test required a
            // strict rise.
            EXPECT_GE(m_told[call].done, m_told[call - 1].done);
        }
    }
}

TEST_F(ProgressOfReading, ProgressThatSaysStopEndsTheReadingWithNothing)
{
    // 12288 records would bring three calls; answering false at the second ends the reading there
    // with no value, and no third call is made.
    EXPECT_FALSE(Read(3 * 4096, 2).has_value());
    EXPECT_EQ(m_told.size(), 2u);
}

} // namespace
