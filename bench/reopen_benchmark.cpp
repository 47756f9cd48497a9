// Re-opening a published folder against publishing the same records, side by side in the same
// iterations: 100,000 and 1,000,000 records of short cells, the records the publish benchmark
// uses. Reading ends with the rows in the shape the record list holds them.
//
// Counters: read_ns_per_record, publish_ns_per_record, read_over_publish (reading time over
// publishing time), parser_ns_per_record (expat parsing db.xml in the pieces the reader hands it,
// with handlers that do nothing: the floor of reading), read_over_parser, db_xml_MB, and
// peak_over_db_xml: the peak resident memory that reading adds, measured in a child process, over
// the size of db.xml.

#include "bench/bench_support.h"
#include "reopen/published_folder.h"
#include "publish/publish.h"

#include <QFile>

#include <expat.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace bench;

void XMLCALL CountElement(void* elements, const XML_Char*, const XML_Char**)
{
    ++*static_cast<std::size_t*>(elements);
}

void XMLCALL IgnoreEndTag(void*, const XML_Char*) {}

void XMLCALL IgnoreText(void*, const XML_Char*, int) {}

// The file parsed the way the reader parses it, with nothing checked or kept: the elements counted.
std::size_t ParseOnly(const std::filesystem::path& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open db.xml");
    const std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
    std::size_t elements = 0;
    XML_SetUserData(parser.get(), &elements);
    XML_SetElementHandler(parser.get(), &CountElement, &IgnoreEndTag);
    XML_SetCharacterDataHandler(parser.get(), &IgnoreText);
    constexpr int kPieceLength = 256 * 1024;
    for (;;) {
        void* piece = XML_GetBuffer(parser.get(), kPieceLength);
        const qint64 count = piece == nullptr ? -1 : file.read(static_cast<char*>(piece), kPieceLength);
        if (count < 0 || XML_ParseBuffer(parser.get(), static_cast<int>(count), count == 0) != XML_STATUS_OK)
            throw std::runtime_error("expat cannot parse db.xml");
        if (count == 0)
            return elements;
    }
}

std::size_t RowCount(const PublishedFolder& folder)
{
    const auto* records = std::get_if<PublishedRecords>(&folder);
    if (records == nullptr)
        throw std::runtime_error("the published folder did not read back");
    return records->rows.size();
}

// The resident memory that reading adds at its peak, in bytes, measured in a child; 0 when it
// cannot be measured.
std::size_t PeakMemoryOfReading(const std::filesystem::path& folder)
{
    return PeakMemoryInChild([] {}, [&] { benchmark::DoNotOptimize(RowCount(ReadPublishedFolder(folder))); });
}

void BM_ReopenAgainstPublish(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto rows = ShortRecords(records);
    BenchmarkFolder folder;
    PublishingBeside publishingBeside(folder.Path());
    publishingBeside.Publish(rows);
    const std::size_t peakMemory = PeakMemoryOfReading(folder.Path());

    Clock::duration publishing {};
    Clock::duration reading {};
    Clock::duration parsing {};
    for (auto _ : state) {
        publishing += publishingBeside.Publish(rows);
        const auto readStart = Clock::now();
        const PublishedFolder read = ReadPublishedFolder(folder.Path());
        const auto readEnd = Clock::now();
        if (RowCount(read) != records)
            state.SkipWithError("the records did not all read back");
        benchmark::DoNotOptimize(ParseOnly(folder.Path() / "db.xml"));
        const auto parseEnd = Clock::now();
        reading += readEnd - readStart;
        parsing += parseEnd - readEnd;
        state.SetIterationTime(std::chrono::duration<double>(readEnd - readStart).count());
    }

    const double iterations = static_cast<double>(state.iterations());
    const double readNs = std::chrono::duration<double, std::nano>(reading).count() / iterations;
    const double publishNs = std::chrono::duration<double, std::nano>(publishing).count() / iterations;
    const auto recordDataSize = static_cast<double>(std::filesystem::file_size(folder.Path() / "db.xml"));
    state.counters["read_ns_per_record"] = readNs / static_cast<double>(records);
    state.counters["publish_ns_per_record"] = publishNs / static_cast<double>(records);
    state.counters["read_over_publish"] = readNs / publishNs;
    const double parseNs = std::chrono::duration<double, std::nano>(parsing).count() / iterations;
    state.counters["parser_ns_per_record"] = parseNs / static_cast<double>(records);
    state.counters["read_over_parser"] = readNs / parseNs;
    state.counters["db_xml_MB"] = recordDataSize / 1e6;
    state.counters["peak_over_db_xml"] = static_cast<double>(peakMemory) / recordDataSize;
}

BENCHMARK(BM_ReopenAgainstPublish)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
