/*
 * Tests BuildRecordData, which turns a list of four-cell records into the text of an XML document.
 * Cells that need no escaping are checked against PlainDocument, which builds the expected layout
 * by hand. Cells with markup characters, carriage returns, control characters, noncharacters or
 * ill-formed UTF-8 are checked against the escaped form each should take. ReadRecordData then
 * parses the built text, passed through OnDisk, with Qt's XML reader and compares the records it
 * gives back, so the escaping is checked both as exact bytes and as something a conforming reader
 * accepts.
 */
#include "publish/record_data.h"

#include "tests/support/test_folder.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <vector>

namespace {

// With no records the document is the declaration, <db>, one empty line and </db>;
// PlainDocument({}) yields the same bytes.
const std::string kEmptyDocument = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<db>\n\n</db>";

// One record as BuildRecordData lays it out: a leading empty line, then <dbparent>, four field
// lines and </dbparent>, ending in a line feed.
const std::string kAppleRecord = "\n<dbparent>\n"
                                 "<fld1>Apple</fld1>\n"
                                 "<fld2>Red</fld2>\n"
                                 "<fld3></fld3>\n"
                                 "<fld4></fld4>\n"
                                 "</dbparent>\n";

const std::string kLemonRecord = "\n<dbparent>\n"
                                 "<fld1>Lemon</fld1>\n"
                                 "<fld2>Yellow</fld2>\n"
                                 "<fld3></fld3>\n"
                                 "<fld4></fld4>\n"
                                 "</dbparent>\n";

// The document for cells that need no escaping, laid out line by line: the declaration, <db>,
// per record an empty line, <dbparent>, one line per field and </dbparent>, an empty line, </db>.
std::string PlainDocument(const std::vector<Record>& rows)
{
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<db>\n";
    for (const auto& row : rows) {
        document += "\n<dbparent>\n";
        for (int field = 1; field <= 4; ++field) {
            const std::string name = "fld" + std::to_string(field);
            // A line feed follows fields 1 to 3 only, because the closing step starts with its
            // own; e.g. {"a","b","c","d"} ends in <fld4>d</fld4> directly followed by a line feed
            // and </dbparent>.
            document += "<" + name + ">" + row[field - 1] + "</" + name + ">" + (field < 4 ? "\n" : "");
        }
        document += "\n</dbparent>\n";
    }
    // The closing line feed and </db> after the last record's line feed leave the empty line
    // before </db>; with no rows this gives exactly kEmptyDocument.
    return document + "\n</db>";
}

TEST(RecordData, EmptyListGivesTheBareDocument)
{
    EXPECT_EQ(BuildRecordData({}), kEmptyDocument);
}

TEST(RecordData, WorkedExamples)
{
    EXPECT_EQ(BuildRecordData({{"Apple", "Red", "", ""}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<db>\n" + kAppleRecord + "\n</db>");
    // Two records are concatenated with no separator beyond the line feeds each record brings.
    EXPECT_EQ(BuildRecordData({{"Apple", "Red", "", ""}, {"Lemon", "Yellow", "", ""}}),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<db>\n" + kAppleRecord + kLemonRecord + "\n</db>");
}

struct PlainCase
{
    const char* name;
    std::vector<Record> rows;

    // Prints only the case's name, so gtest reports a failing case by name rather than dumping its
    // rows.
    friend void PrintTo(const PlainCase& plainCase, std::ostream* out) { *out << plainCase.name; }
};

class RecordDataPlainCells : public testing::TestWithParam<PlainCase>
{
};

TEST_P(RecordDataPlainCells, GoInByteForByte)
{
    EXPECT_EQ(BuildRecordData(GetParam().rows), PlainDocument(GetParam().rows));
}

// None of these cells holds &, <, >, a carriage return, a control other than tab and line feed, or
// ill-formed UTF-8, so each must go in unchanged; percent signs, quotes, blanks and non-ASCII text
// must not be touched, and equal records must keep their order.
const PlainCase kPlainCases[] = {
    {"TwoCategoriesOnly", {{"Name", "Address", "", ""}, {"Ann", "1 Main St", "", ""}}},
    {"FourCategories", {{"a", "b", "c", "d"}}},
    {"PercentSigns", {{"100%", "%s", "%d%n%x", "%s%s%s%s"}}},
    {"Quotes", {{"\"quoted\"", "it's", "'\"'", "`"}}},
    {"BlanksAtTheEnds", {{" lead", "trail ", "  both  ", " "}}},
    {"TabsAndLineFeeds", {{"a\tb", "line 1\nline 2", "\n", "\t"}}},
    {"NonAscii", {{"Größe", "цвет", "名前", "😀 U+FFFD \xEF\xBF\xBD"}}},
    {"EqualRecordsKeptInOrder", {{"b", "", "", ""}, {"a", "", "", ""}, {"b", "", "", ""}}},
    {"DeleteAndMarkupLookalikes", {{"\x7F", "#x26;", "a]]b", "/"}}},
};

INSTANTIATE_TEST_SUITE_P(Cells, RecordDataPlainCells, testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives count copies of the three-byte UTF-8 form of U+FFFD; e.g. 2 gives six bytes.
std::string Replacements(int count)
{
    std::string replaced;
    for (int replacement = 0; replacement < count; ++replacement)
        replaced += "\xEF\xBF\xBD";
    return replaced;
}

// written and readBack differ only where the reader turns an escape back into its character; where
// bytes are replaced, the replacement is what both hold.
struct EscapeCase
{
    const char* name;
    std::string cell;
    std::string written; // as it stands between the tags
    std::string readBack; // as an XML reader gives it back

    friend void PrintTo(const EscapeCase& escapeCase, std::ostream* out) { *out << escapeCase.name; }
};

// Markup characters become entity references, an entity-looking cell is escaped again rather than
// kept, a carriage return becomes &#13; so the reader does not turn it into a line feed, and
// controls, noncharacters and bad UTF-8 become U+FFFD; e.g. in InvalidThenMarkup the & after the
// cut-short sequence is not swallowed into the replacement and is still escaped.
const EscapeCase kEscapeCases[] = {
    {"Ampersand", "Fish & Chips", "Fish &amp; Chips", "Fish & Chips"},
    {"LessThan", "a<b", "a&lt;b", "a<b"},
    {"GreaterThan", "a>b", "a&gt;b", "a>b"},
    {"MarkupLookingCell", "<fld1>x</fld1>", "&lt;fld1&gt;x&lt;/fld1&gt;", "<fld1>x</fld1>"},
    {"EntityLookingCell", "&amp;&lt;", "&amp;amp;&amp;lt;", "&amp;&lt;"},
    {"CdataEnd", "]]>", "]]&gt;", "]]>"},
    {"CarriageReturn", "a\rb", "a&#13;b", "a\rb"},
    {"CarriageReturnLineFeed", "a\r\nb", "a&#13;\nb", "a\r\nb"},
    {"StartOfHeading", "a\x01z", "a\xEF\xBF\xBDz", "a\xEF\xBF\xBDz"},
    {"Zero", std::string("a\0z", 3), "a\xEF\xBF\xBDz", "a\xEF\xBF\xBDz"},
    {"EveryOtherC0Control",
     std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x0B\x0C\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B"
                 "\x1C\x1D\x1E\x1F",
                 29),
     Replacements(29), Replacements(29)},
    {"NoncharacterFFFE", "a\xEF\xBF\xBEz", "a\xEF\xBF\xBDz", "a\xEF\xBF\xBDz"},
    {"NoncharacterFFFF", "\xEF\xBF\xBF", "\xEF\xBF\xBD", "\xEF\xBF\xBD"},
    // Ill-formed UTF-8: each maximal ill-formed subsequence becomes one U+FFFD. The first case is
    // the example of the Unicode Standard, section 3.9.
    {"UnicodeStandardExample", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
     "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD" "d",
     "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD\xEF\xBF\xBD" "d"},
    {"Latin1Byte", "caf\xE9", "caf\xEF\xBF\xBD", "caf\xEF\xBF\xBD"},
    {"TruncatedAtCellEnd", "ab\xE2\x82", "ab\xEF\xBF\xBD", "ab\xEF\xBF\xBD"},
    {"OverlongSlash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"OverlongThreeBytes", "\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"Surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"BeyondU10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
     "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"NeverALeadByte", "\xF5\xFF<", "\xEF\xBF\xBD\xEF\xBF\xBD&lt;", "\xEF\xBF\xBD\xEF\xBF\xBD<"},
    {"InvalidThenMarkup", "\xE2\x82&", "\xEF\xBF\xBD&amp;", "\xEF\xBF\xBD&"},
};

class RecordDataEscapedCells : public testing::TestWithParam<EscapeCase>
{
};

TEST_P(RecordDataEscapedCells, AreWrittenAsXmlCharacterData)
{
    // Puts the cell in each of the four fields in turn, with x in fld1 otherwise, so escaping that
    // is missing from any one field shows up; the streamed message counts fields from 1.
    for (std::size_t field = 0; field < 4; ++field) {
        Record row {"x", "", "", ""};
        row[field] = GetParam().cell;
        // The expected document is the plain layout with only the escaped text swapped in, so
        // nothing around the cell may change.
        Record written = row;
        written[field] = GetParam().written;
        EXPECT_EQ(BuildRecordData({row}), PlainDocument({written})) << "field " << field + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cells, RecordDataEscapedCells, testing::ValuesIn(kEscapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads db.xml as it stands on disk with Qt's XML reader, which checks well-formedness, the
// encoding and the characters; gives the records, or the reader's complaint.
struct ReadBack
{
    std::vector<Record> rows;
    std::string error;
};

// Parses the document only in the expected shape: a UTF-8 declaration, a db root and only dbparent
// records, each of exactly fld1 to fld4 in that order; the first departure ends the read with a
// message naming it.
ReadBack ReadRecordData(const std::string& bytes)
{
    // fromRawData does not copy, so bytes must outlive the reader, which holds since both live
    // only for this call.
    QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    ReadBack result;
    // Returns the partial result with error set; the reader's own errorString is appended and may
    // be empty when the check that failed is this function's rather than the reader's.
    auto fail = [&](const std::string& what) {
        result.error = what + " (" + reader.errorString().toStdString() + ")";
        return result;
    };
    // The first token must be the XML declaration and it must name UTF-8, so a document without a
    // declaration fails here.
    if (reader.readNext() != QXmlStreamReader::StartDocument || reader.documentEncoding() != u"UTF-8")
        return fail("not declared UTF-8");
    if (!reader.readNextStartElement() || reader.name() != u"db")
        return fail("no db root element");
    // Returns false at </db> or on a reader error; the error case is caught after the loop.
    while (reader.readNextStartElement()) {
        if (reader.name() != u"dbparent")
            return fail("unexpected element " + reader.name().toString().toStdString());
        Record row;
        for (std::size_t field = 0; field < row.size(); ++field) {
            // field 0 must be fld1 and field 3 fld4; a missing, misnamed or reordered field fails.
            if (!reader.readNextStartElement() || reader.name() != QString("fld%1").arg(field + 1))
                return fail("field element missing");
            // readElementText resolves references, so &amp; comes back as & and &#13; as a
            // carriage return.
            row[field] = reader.readElementText().toStdString();
        }
        // After fld4 the next token should be </dbparent>, which makes this false; a fifth element
        // fails.
        if (reader.readNextStartElement())
            return fail("extra element in a record");
        result.rows.push_back(row);
    }
    // Reads to the end so that anything malformed after the last record, including an error that
    // stopped the loop, is reported.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return fail("not well-formed");
    return result;
}

TEST(RecordDataReadBack, ReaderRejectsRawMarkupCharacters)
{
    // The reader must catch what the escaping mends, or the round trips below prove nothing.
    EXPECT_NE(ReadRecordData(OnDisk(PlainDocument({{"Fish & Chips", "", "", ""}}))).error, "");
    // A raw <, a C0 control and a byte that is not UTF-8 must each make the read fail as well.
    EXPECT_NE(ReadRecordData(OnDisk(PlainDocument({{"a<b", "", "", ""}}))).error, "");
    EXPECT_NE(ReadRecordData(OnDisk(PlainDocument({{"\x01", "", "", ""}}))).error, "");
    EXPECT_NE(ReadRecordData(OnDisk(PlainDocument({{"caf\xE9", "", "", ""}}))).error, "");
}

TEST(RecordDataReadBack, EveryNastyCellComesBack)
{
    std::vector<Record> rows;
    std::vector<Record> expected;
    for (const auto& escape : kEscapeCases) {
        // Each case appears bare, in parentheses and doubled, so its bytes meet other text on both
        // sides and its end meets its own start; e.g. TruncatedAtCellEnd doubled must come back
        // with two replacements, the cut sequence not taking the a after it.
        rows.push_back({escape.cell, "(" + escape.cell + ")", "", escape.cell + escape.cell});
        expected.push_back({escape.readBack, "(" + escape.readBack + ")", "", escape.readBack + escape.readBack});
    }
    for (const auto& plain : kPlainCases)
        for (const auto& row : plain.rows) {
            rows.push_back(row);
            expected.push_back(row);
        }

    // All rows go into one document, so the records must also come back in their order.
    const ReadBack readBack = ReadRecordData(OnDisk(BuildRecordData(rows)));
    ASSERT_EQ(readBack.error, "");
    ASSERT_EQ(readBack.rows.size(), expected.size());
    // rows and expected have equal sizes by construction, and readBack.rows was just asserted to
    // match them.
    for (std::size_t row = 0; row < rows.size(); ++row)
        EXPECT_EQ(readBack.rows[row], expected[row]) << "row " << row;
}

TEST(RecordDataReadBack, EmptyListHasNoRecord)
{
    // The bare document must still parse, with a db root and no dbparent.
    const ReadBack readBack = ReadRecordData(OnDisk(BuildRecordData({})));
    EXPECT_EQ(readBack.error, "");
    EXPECT_TRUE(readBack.rows.empty());
}

TEST(RecordData, MegabyteCell)
{
    std::string cell;
    // Grows the cell past a million bytes of text that needs no escaping but holds two-byte UTF-8
    // characters.
    while (cell.size() < 1'000'000)
        cell += "Apple, Größe 12; ";
    const Record row {cell, "Red", "", cell};
    const std::string text = BuildRecordData({row});
    // With nothing to escape, the output must equal the plain layout even at this size, and the
    // cell must come back from the reader unchanged.
    EXPECT_TRUE(SameBytes(text, PlainDocument({row})));

    const ReadBack readBack = ReadRecordData(OnDisk(text));
    ASSERT_EQ(readBack.error, "");
    ASSERT_EQ(readBack.rows.size(), 1u);
    EXPECT_EQ(readBack.rows[0], row);
}

TEST(RecordData, MegabyteCellOfMarkup)
{
    // A million ampersands, each written as the five bytes of &amp;, give five million bytes that
    // the reader must turn back into the original cell.
    const std::string cell(1'000'000, '&');
    const ReadBack readBack = ReadRecordData(OnDisk(BuildRecordData({{cell, "<", ">", ""}})));
    ASSERT_EQ(readBack.error, "");
    ASSERT_EQ(readBack.rows.size(), 1u);
    EXPECT_EQ(readBack.rows[0], (Record {cell, "<", ">", ""}));
}

} // namespace
