// Records exported and read back give the same records, for generated records: any Unicode,
// quotes, delimiters, line breaks, spaces and empty cells. Each case has a seed of its own, named
// on failure, so that one case can be run again alone.
#include "table/column_choice.h"
#include "table/csv_text.h"
#include "tests/table/table_test_support.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr std::uint32_t kFirstSeed = 4'180'001;
constexpr int kCases = 400;

// Pieces that cells are made of: what CSV quotes, line ends of every kind, spaces, text outside
// ASCII and what looks like a byte-order mark.
constexpr std::string_view kPieces[] = {
    ",", ";", "\t", "\"", "\"\"", "\r", "\n", "\r\n", " ", "'", "Apple", "1,50", "=1+2", "\xC3\xA9",
    "\xE2\x82\xAC", "\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8D\x8E", "\xC2\xA0", "\xEF\xBB\xBF", "\xE2\x80\xAE", "\xC2\x85",
};

class Generator
{
public:
    explicit Generator(std::uint32_t seed)
        : m_random(seed)
    {
    }

    std::string Cell()
    {
        std::string cell;
        if (Between(0, 3) == 0)
            return cell;
        for (int count = Between(1, 6); count > 0; --count)
            cell += Between(0, 3) == 0 ? AnyCharacter() : std::string(kPieces[Between(0, std::size(kPieces) - 1)]);
        return cell;
    }

    Record Row(std::size_t columns)
    {
        Record record;
        for (std::size_t column = 0; column < columns; ++column)
            record[column] = Cell();
        return record;
    }

    std::size_t Between(std::size_t low, std::size_t high) { return std::uniform_int_distribution<std::size_t>(low, high)(m_random); }

private:
    // Any character a table text may hold: no NUL and no control character but tab, CR and LF.
    std::string AnyCharacter()
    {
        char32_t code = 0;
        do
            code = static_cast<char32_t>(Between(0x09, 0x10FFFF));
        while ((code < 0x20 && code != '\t' && code != '\n' && code != '\r') || (code >= 0xD800 && code <= 0xDFFF));
        std::string text;
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        return text;
    }

    std::mt19937 m_random;
};

TEST(TableRoundTripTest, ExportedRecordsReadBackTheSameWithEverythingGuessed)
{
    for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kCases; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator generator(seed);
        const std::size_t columns = generator.Between(2, 4);
        const Captions captions = generator.Row(columns);
        std::vector<Record> rows;
        for (std::size_t count = generator.Between(0, 12); count > 0; --count)
            rows.push_back(generator.Row(columns));

        const std::string csv = RecordsAsCsv(captions, rows);
        const TableText& table = Read(ReadTable(csv));
        ASSERT_EQ(table.delimiter, ',') << csv;
        ASSERT_EQ(table.cells.RowCount(), rows.size() + 1) << csv;
        EXPECT_EQ(RowAsRecord(table.cells, 0, kFirstFourColumns), captions) << csv;
        EXPECT_EQ(TakeRecords(table.cells, kFirstFourColumns, 1), rows) << csv;
    }
}

TEST(TableRoundTripTest, CopiedRowsPasteBackTheSame)
{
    for (std::uint32_t seed = kFirstSeed; seed < kFirstSeed + kCases; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Generator generator(seed);
        const std::size_t columns = generator.Between(1, 4);
        std::vector<Record> rows;
        for (std::size_t count = generator.Between(1, 12); count > 0; --count)
            rows.push_back(generator.Row(columns));

        const std::string text = RecordsAsClipboardText(rows, columns);
        const TableText& table = Read(ReadClipboardText(text));
        EXPECT_EQ(TakeRecords(table.cells, kFirstFourColumns, 0), rows) << text;
    }
}

} // namespace
