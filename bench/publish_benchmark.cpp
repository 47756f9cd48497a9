// Publishing 1,000 to 1,000,000 records of short cells, against the floor: one write of a buffer
// as large as the eight files into the same folder, the way the writer writes (a new file beside
// the old one, written, closed and renamed into its place).
//
// Counters: ns_per_record (publishing), floor_ns_per_record, floor_ratio (publishing time over
// floor time, both measured in the same iterations), eight_file_floor_ratio (the same over eight
// such writes of the eight files' sizes, in their order), replacing_over_in_place (the eight-file
// floor over the same eight files cut and rewritten where they stand, as files were written
// before: what replacing costs), output_MB, and peak_over_output: the peak resident memory a run
// adds, measured in a child process, over the bytes it writes.

#include "bench/bench_support.h"
#include "publish/publish.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench;

std::vector<std::string> OutputFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> files;
    for (const auto& [name, contentType] : res::kPublishedFiles)
        files.emplace_back(std::filesystem::file_size(folder / name), 'x');
    return files;
}

void WriteWhole(int file, const std::string& buffer)
{
    if (file < 0 || ::write(file, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size()) || ::close(file) != 0)
        throw std::runtime_error("floor write failed");
}

// The floor: the same number of bytes written the way the writer writes, with nothing built: the
// old file looked at, a new one written beside it and renamed into its place.
void WriteFloor(const std::filesystem::path& path, const std::string& buffer)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    std::string temporary = path.string() + ".XXXXXX";
    const int file = ::mkostemp(temporary.data(), O_CLOEXEC);
    ::fchmod(file, status.st_mode & 07777);
    WriteWhole(file, buffer);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("floor rename failed");
}

// The floor as files were written before they were replaced: cut and rewritten where they stand.
void WriteFloorInPlace(const std::filesystem::path& path, const std::string& buffer)
{
    WriteWhole(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), buffer);
}

// The floor file by file: each output file's size written to a file of its own, in the order of
// publishing. On a file system that discards freed blocks at once, freeing a small file can wait
// behind the write-back of the large one before it, which the one-file floor never meets.
void WriteEightFileFloor(const std::filesystem::path& folder, const std::vector<std::string>& files,
                         void (*write)(const std::filesystem::path&, const std::string&))
{
    for (std::size_t index = 0; index < files.size(); ++index)
        write(folder / ("floor-" + std::string(res::kPublishedFiles[index].name)), files[index]);
}

// The resident memory that one run adds at its peak, in bytes, measured in a child whose rows
// are made before the peak is reset; 0 when it cannot be measured.
std::size_t PeakMemoryOfARun(std::size_t records, const std::filesystem::path& folder)
{
    std::vector<Record> rows;
    return PeakMemoryInChild([&] { rows = ShortRecords(records); }, [&] { Publish(rows, kCaptions, folder); });
}

void BM_Publish(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto rows = ShortRecords(records);
    BenchmarkFolder folder;
    Publish(rows, kCaptions, folder.Path());
    const auto files = OutputFiles(folder.Path());
    std::size_t outputSize = 0;
    for (const auto& file : files)
        outputSize += file.size();
    const std::string floorBuffer(outputSize, 'x');
    const auto floorPath = folder.Path() / "floor.bin";
    WriteFloor(floorPath, floorBuffer);
    WriteEightFileFloor(folder.Path(), files, WriteFloor);

    // Each timed write starts from files that are on disk already, so that neither waits for the
    // write-back of the other.
    const int folderHandle = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::syncfs(folderHandle);

    Clock::duration publishing {};
    Clock::duration floor {};
    Clock::duration eightFileFloor {};
    Clock::duration eightFileFloorInPlace {};
    for (auto _ : state) {
        const auto start = Clock::now();
        const PublishResult result = Publish(rows, kCaptions, folder.Path());
        const auto published = Clock::now();
        benchmark::DoNotOptimize(result);
        ::syncfs(folderHandle);
        const auto floorStart = Clock::now();
        WriteFloor(floorPath, floorBuffer);
        const auto floorWritten = Clock::now();
        ::syncfs(folderHandle);
        const auto eightFilesStart = Clock::now();
        WriteEightFileFloor(folder.Path(), files, WriteFloor);
        const auto eightFilesWritten = Clock::now();
        ::syncfs(folderHandle);
        const auto inPlaceStart = Clock::now();
        WriteEightFileFloor(folder.Path(), files, WriteFloorInPlace);
        const auto inPlaceWritten = Clock::now();
        ::syncfs(folderHandle);
        publishing += published - start;
        eightFileFloor += eightFilesWritten - eightFilesStart;
        eightFileFloorInPlace += inPlaceWritten - inPlaceStart;
        floor += floorWritten - floorStart;
        state.SetIterationTime(std::chrono::duration<double>(published - start).count());
    }
    ::close(folderHandle);

    const double iterations = static_cast<double>(state.iterations());
    state.counters["replacing_over_in_place"] =
        std::chrono::duration<double>(eightFileFloor).count() / std::chrono::duration<double>(eightFileFloorInPlace).count();
    if (records == 0)
        return;
    const double publishNs = std::chrono::duration<double, std::nano>(publishing).count() / iterations;
    const double floorNs = std::chrono::duration<double, std::nano>(floor).count() / iterations;
    state.counters["ns_per_record"] = publishNs / static_cast<double>(records);
    state.counters["floor_ns_per_record"] = floorNs / static_cast<double>(records);
    state.counters["floor_ratio"] = publishNs / floorNs;
    state.counters["eight_file_floor_ratio"] =
        publishNs / (std::chrono::duration<double, std::nano>(eightFileFloor).count() / iterations);
    state.counters["output_MB"] = static_cast<double>(floorBuffer.size()) / 1e6;
    state.counters["peak_over_output"] =
        static_cast<double>(PeakMemoryOfARun(records, folder.Path())) / static_cast<double>(floorBuffer.size());
}

// No records: the fixed cost of the eight files, which dominates at 1,000 records.
BENCHMARK(BM_Publish)->Arg(0)->Arg(1'000)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
