// Reading a published folder with the records on a worker thread: what can be told at once is
// told at once, the records come back as the reading at once gives them, and the reading tells
// its progress and stops when asked.
#include "reopen/folder_reading.h"
#include "reopen/published_file.h"

#include "publish/publish.h"
#include "tests/reopen/finish_input.h"
#include "tests/support/test_folder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace fs = std::filesystem;

// Deterministic, so a second call yields a vector equal to the one published; the fourth cell runs
// through "0" to "6".
std::vector<Record> ManyRecords(std::size_t count)
{
    std::vector<Record> records;
    for (std::size_t index = 0; index < count; ++index)
        records.push_back({"name " + std::to_string(index), "Gr\xC3\xBC\xC3\x9F" "e", "", std::to_string(index % 7)});
    return records;
}

class FolderReadingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // 10,000 records are enough for the progress test to see two calls, one after each 4096
        // records. An empty notWritten means every file was written.
        ASSERT_TRUE(Publish(ManyRecords(10'000), {"Name", "Street", "", "Group"}, m_folder.Path()).notWritten.empty());
    }

    TemporaryFolder m_folder;
};

TEST_F(FolderReadingTest, RecordsReadOnTheWorkerAreThoseReadAtOnce)
{
    // The captions come back at once, before the worker is waited on.
    FolderReading started = StartReadingPublishedFolder(m_folder.Path());
    ASSERT_TRUE(std::holds_alternative<PublishedTableReading>(started));
    PublishedTableReading& reading = std::get<PublishedTableReading>(started);
    EXPECT_EQ(CaptionsOf(reading.captions), (Captions {"Name", "Street", "", "Group"}));
    // Blocks until the worker has finished. ReadingFailure and takeResult are used only
    // afterwards.
    reading.records.waitForFinished();
    EXPECT_FALSE(ReadingFailure(reading.records).has_value());
    // takeResult moves the rows out of the future, so it is called once, after the failure check.
    const RecordDataReading records = reading.records.takeResult();
    ASSERT_TRUE(std::holds_alternative<std::vector<ListRow>>(records));
    EXPECT_EQ(RecordsOf(std::get<std::vector<ListRow>>(records)), ManyRecords(10'000));
}

TEST_F(FolderReadingTest, ProgressRisesToTheFileSizeAndFalseStopsTheReading)
{
    // Calls ReadRecordData directly on this thread, to watch the calls it makes to progress.
    const fs::path path = m_folder / "db.xml";
    auto opened = OpenPublishedFile(path);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<QFile>>(opened));
    QFile& file = *std::get<std::unique_ptr<QFile>>(opened);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> told;
    const auto read = ReadRecordData(file, path, [&](std::uint64_t done, std::uint64_t total) {
        told.emplace_back(done, total);
        return true;
    });
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(std::holds_alternative<std::vector<ListRow>>(*read));
    // With 10,000 records and one call per 4096 records, two calls are expected.
    ASSERT_GE(told.size(), 2u);
    for (std::size_t index = 0; index < told.size(); ++index) {
        // Each call gives the whole file size as the total, and the bytes done rise strictly from
        // one call to the next.
        EXPECT_EQ(told[index].second, fs::file_size(path));
        EXPECT_LE(told[index].first, told[index].second);
        if (index > 0)
            EXPECT_GT(told[index].first, told[index - 1].first) << index;
    }

    // The first reading left the file at its end; seeking back lets the same open file be read
    // again.
    file.seek(0);
    int calls = 0;
    const auto stopped = ReadRecordData(file, path, [&](std::uint64_t, std::uint64_t) {
        ++calls;
        return false;
    });
    // Returning false at the first call ends the reading with no value at all, not a partial list.
    // One call shows nothing read on after it.
    EXPECT_FALSE(stopped.has_value());
    EXPECT_EQ(calls, 1);
}

// Which failures stop the start before any window, and which come through the worker.
struct FailureCase
{
    // spoil alters the folder after SetUp has published 10,000 records. toldAtOnce says whether
    // StartReadingPublishedFolder itself returns the ReadFailure, or whether the failure comes out
    // of the worker's future.
    const char* name;
    std::function<void(const fs::path& folder)> spoil;
    bool toldAtOnce;
};

void PrintTo(const FailureCase& failureCase, std::ostream* out)
{
    *out << failureCase.name;
}

// Inherits SetUp, so each case starts from a freshly published folder.
class FolderReadingFailure : public FolderReadingTest, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(FolderReadingFailure, IsToldAtOnceOrByTheReading)
{
    GetParam().spoil(m_folder.Path());
    FolderReading started = StartReadingPublishedFolder(m_folder.Path());
    // The expected message is taken from the synchronous whole-folder reading, so both paths are
    // checked to agree rather than against fixed wording.
    const PublishedFolder whole = ReadPublishedFolder(m_folder.Path());
    ASSERT_TRUE(std::holds_alternative<ReadFailure>(whole));
    const std::string expected = DescribeReadFailure(std::get<ReadFailure>(whole));
    if (GetParam().toldAtOnce) {
        ASSERT_TRUE(std::holds_alternative<ReadFailure>(started));
        EXPECT_EQ(DescribeReadFailure(std::get<ReadFailure>(started)), expected);
        return;
    }
    // Here the start succeeds, because the captions are readable, and the fault in the record data
    // shows only once the worker has read it.
    ASSERT_TRUE(std::holds_alternative<PublishedTableReading>(started));
    QFuture<RecordDataReading>& records = std::get<PublishedTableReading>(started).records;
    records.waitForFinished();
    const auto failure = ReadingFailure(records);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(DescribeReadFailure(*failure), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FolderReadingFailure,
    testing::Values(
        FailureCase {"RecordDataIsAFolder",
                     [](const fs::path& folder) {
                         // create_directory does not replace an existing file, so db.xml is
                         // removed first.
                         fs::remove(folder / "db.xml");
                         fs::create_directory(folder / "db.xml");
                     },
                     true},
        FailureCase {"PageChangedByHand",
                     [](const fs::path& folder) { WriteFile(folder / "db.htm", ReadFile(folder / "db.htm") + "<P>"); },
                     true},
        FailureCase {"RecordDataCutShort",
                     [](const fs::path& folder) {
                         const std::string bytes = ReadFile(folder / "db.xml");
                         // Dropping the last 40 bytes removes the end of the document.
                         WriteFile(folder / "db.xml", bytes.substr(0, bytes.size() - 40));
                     },
                     false},
        FailureCase {"RecordDataEmpty", [](const fs::path& folder) { WriteFile(folder / "db.xml", ""); }, false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Without db.xml the result is NothingPublished, which is distinct from a failure.
TEST(FolderReadingNothing, AFolderWithoutRecordDataHasNothingPublished)
{
    TemporaryFolder folder;
    EXPECT_TRUE(std::holds_alternative<NothingPublished>(StartReadingPublishedFolder(folder.Path())));
}

} // namespace
