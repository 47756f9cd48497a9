// Saving the page for today's browsers against publishing the same records, side by side in the
// same iterations: 100,000 and 1,000,000 records of short cells, the records the publish
// benchmark uses. Saving reads the eight published files, builds the one page and writes it.
//
// Counters: export_ns_per_record, publish_ns_per_record, export_over_publish (saving time over
// publishing time), and page_over_files: the saved page's size over the eight files' and the
// emulation's.

#include "bench/bench_support.h"
#include "publish/page_export.h"
#include "publish/publish.h"
#include "serve/emulated_page.h"

#include <benchmark/benchmark.h>


namespace {

using namespace bench;

void BM_ExportAgainstPublish(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto rows = ShortRecords(records);
    const std::string emulation = EmulationScript().toStdString();
    BenchmarkFolder folder;
    const auto page = folder.Path() / "db-today.htm";
    PublishingBeside publishingBeside(folder.Path());
    publishingBeside.Publish(rows);

    Clock::duration publishing {};
    Clock::duration exporting {};
    for (auto _ : state) {
        publishing += publishingBeside.Publish(rows);
        const auto exportStart = Clock::now();
        if (const auto problem = ExportPage(folder.Path(), page, emulation))
            state.SkipWithError(problem->c_str());
        const auto exported = Clock::now();
        exporting += exported - exportStart;
        state.SetIterationTime(std::chrono::duration<double>(exported - exportStart).count());
    }

    std::size_t filesSize = emulation.size();
    for (const auto& [name, contentType] : res::kPublishedFiles)
        filesSize += std::filesystem::file_size(folder.Path() / name);
    const double iterations = static_cast<double>(state.iterations());
    const double exportNs = std::chrono::duration<double, std::nano>(exporting).count() / iterations;
    const double publishNs = std::chrono::duration<double, std::nano>(publishing).count() / iterations;
    state.counters["export_ns_per_record"] = exportNs / static_cast<double>(records);
    state.counters["publish_ns_per_record"] = publishNs / static_cast<double>(records);
    state.counters["export_over_publish"] = exportNs / publishNs;
    state.counters["page_over_files"] = static_cast<double>(std::filesystem::file_size(page)) / static_cast<double>(filesSize);
}

BENCHMARK(BM_ExportAgainstPublish)->Arg(100'000)->Arg(1'000'000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
