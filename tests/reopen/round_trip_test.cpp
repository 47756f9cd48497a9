// Re-opening a published folder and publishing again with nothing changed writes the same eight
// files, for generated records and captions. Each case has a seed of its own, named on failure,
// so that one case can be run again alone.
#include "reopen/published_folder.h"

#include "publish/publish.h"
#include "tests/reopen/finish_input.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

#include <random>

namespace {

constexpr std::uint32_t kFirstSeed = 1'200'612;
constexpr int kCases = 300;

// Pieces that a cell or caption is made of: what the files escape, line ends, tabs, text outside
// ASCII, and what a template would take for a placeholder.
constexpr std::string_view kPieces[] = {
    "&",
    "<",
    ">",
    "\"",
    "'",
    "\r",
    "\n",
    "\r\n",
    "\t",
    " ",
    "Apple",
    "R&D",
    "a<b>c",
    "]]>",
    "%s",
    "%",
    "&amp;",
    "&#13;",
    "\xC3\xA9",
    "\xE6\x9D\xB1\xE4\xBA\xAC",
    "\xF0\x9F\x8D\x8E",
    "\xC2\xA0",
    "\xE2\x80\xAE",
};

// Text that XML or UTF-8 cannot carry as it stands: published as U+FFFD, which then reads back.
constexpr std::string_view kUnrepresentable[] = {"\x01", "\x1F", "\xC3(", "\xFF", "\xEF\xBF\xBF", "\xED\xA0\x80"};

class Generator
{
public:
    Generator(std::uint32_t seed, bool unrepresentable)
        : m_random(seed)
        , m_unrepresentable(unrepresentable)
    {
    }

    std::string Text(int maximumPieces)
    {
        std::string text;
        for (int count = Between(0, maximumPieces); count > 0; --count) {
            if (m_unrepresentable && Between(0, 9) == 0)
                text += kUnrepresentable[Between(0, std::size(kUnrepresentable) - 1)];
            else
                text += kPieces[Between(0, std::size(kPieces) - 1)];
        }
        return text;
    }

    std::string Cell()
    {
        if (Between(0, 49) == 0) {
            const std::string piece = Text(3) + "x";
            std::string cell;
            while (cell.size() < 100'000)
                cell += piece;
            return cell;
        }
        return Between(0, 4) == 0 ? std::string() : Text(6);
    }

    std::vector<Record> Records()
    {
        std::vector<Record> records(Between(0, 5) == 0 ? 0 : Between(1, 12));
        for (Record& record : records)
            for (std::string& cell : record)
                cell = Cell();
        return records;
    }

    // Two to four named positions, as the category dialog lets through; the rest empty.
    Captions CaptionsInUse()
    {
        Captions captions;
        const int named = Between(2, 4);
        for (int position = 0; position < 4; ++position)
            captions[position] = position < named ? Text(4) + "n" : std::string();
        if (Between(0, 3) == 0)
            captions[2] = Text(2); // a third caption left as an earlier Change Category showed it
        return captions;
    }

private:
    std::size_t Between(std::size_t low, std::size_t high)
    {
        return std::uniform_int_distribution<std::size_t>(low, high)(m_random);
    }

    std::mt19937 m_random;
    bool m_unrepresentable;
};

class ReopenRoundTrip : public testing::Test
{
protected:
    TemporaryFolder m_folder;
};

TEST_F(ReopenRoundTrip, PublishingWhatWasReadWritesTheSameEightFiles)
{
    for (int index = 0; index < kCases; ++index) {
        const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(index);
        SCOPED_TRACE("seed " + std::to_string(seed));
        const bool unrepresentable = index % 4 == 3;
        Generator generator(seed, unrepresentable);
        // Fresh folders: cutting the files of the case before would wait for their write-back.
        const auto published = m_folder / ("published-" + std::to_string(seed)).c_str();
        const auto republished = m_folder / ("republished-" + std::to_string(seed)).c_str();
        std::filesystem::create_directory(published);
        std::filesystem::create_directory(republished);
        const std::vector<Record> records = generator.Records();
        const Captions captions = generator.CaptionsInUse();

        ASSERT_TRUE(Publish(records, captions, published).notWritten.empty());
        const PublishedFolder folder = ReadPublishedFolder(published);
        ASSERT_TRUE(std::holds_alternative<PublishedRecords>(folder))
            << DescribeReadFailure(std::get<ReadFailure>(folder));
        const PublishedRecords& read = std::get<PublishedRecords>(folder);
        if (!unrepresentable) {
            ASSERT_EQ(read.rows.size(), records.size());
            for (std::size_t row = 0; row < records.size(); ++row)
                for (std::size_t cell = 0; cell < 4; ++cell)
                    ASSERT_TRUE(read.rows[row][cell].toStdString() == records[row][cell])
                        << "row " << row << ", cell " << cell + 1 << " does not read back as written: "
                        << testing::PrintToString(records[row][cell].substr(0, 80)) << " read as "
                        << testing::PrintToString(read.rows[row][cell].toStdString().substr(0, 80));
            ASSERT_EQ(CaptionsOf(read.captions), captions);
        }

        ASSERT_TRUE(Publish(RecordsOf(read.rows), CaptionsOf(read.captions), republished).notWritten.empty());
        for (const auto& [name, contentType] : res::kPublishedFiles)
            ASSERT_TRUE(ReadFile(republished / name) == ReadFile(published / name)) << name << " differs";
    }
}

} // namespace
