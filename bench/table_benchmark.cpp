// Tables against publishing and re-opening, side by side in the same iterations:
//
// BM_ImportAgainstReopen: 100,000 records of about 100 bytes (a 10 MB CSV) read from their CSV
// file into rows of cells (reading, decoding, splitting), beside re-opening the same records from
// the db.xml they were published to. Counters: import_over_reopen, csv_MB.
//
// BM_ImportIntoListAgainstReopen: the same 100,000 records imported into a shown record list as
// Import Records does it once the file is chosen (reading the file, the preview's reading with
// guessed settings, taking its records and appending them as the window's undo step), beside
// re-opening them from db.xml and handing them to a shown list as the window does at start.
// Counters: import_over_reopen, and each side's time a record.
//
// BM_PublishCommandAgainstPublish: tabloom --publish of a CSV of 1,000,000 records of short cells
// (the records the publish benchmark uses), the real binary in a process of its own, beside
// publishing the same records from memory. Counters: command_over_publish, and peak_over_csv: the
// command's peak resident memory (the whole process, Qt's libraries too) over the CSV's size.
//
// BM_ExportCommandAgainstPublish: tabloom --export-csv of those records published, beside
// publishing them. Counters: command_over_publish, and csv_over_publish: writing the CSV of
// records held in memory alone, the part of the command that is not re-opening the folder.

#include "bench/bench_support.h"
#include "entry/import_preview_dialog.h"
#include "entry/record_commands.h"
#include "reopen/published_folder.h"
#include "table/csv_text.h"
#include "table/table_reader.h"
#include "toolkit/list_control.h"
#include "toolkit/report_list_view.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using namespace bench;

// Records of about 100 bytes as CSV, some of them quoted.
std::vector<Record> LongerRecords(std::size_t count)
{
    constexpr const char* kNotes[] = {"picked early, kept cool", "from the \"old\" orchard", "sweet; a little sour",
                                      "two\r\nlines of notes"};
    std::vector<Record> rows;
    rows.reserve(count);
    for (std::size_t index = 0; index < count; ++index)
        rows.push_back({"Fruit number " + std::to_string(index) + " of the season", "Orchard by the river " + std::to_string(index % 97),
                        kNotes[index % 4], std::to_string(index % 89) + ".50 EUR a kilogram"});
    return rows;
}

std::string CsvFile(const std::filesystem::path& folder, const std::vector<Record>& rows)
{
    const auto file = folder / "table.csv";
    if (WriteRecordsCsv(file, kCaptions, rows))
        throw std::runtime_error("cannot write the CSV");
    return file.string();
}

struct ChildRun
{
    Clock::duration time;
    std::size_t peakBytes;
    int status;
};

// The peak resident memory of process's own memory, in bytes; 0 once it has ended. The rusage
// of a spawned child cannot say it: a child started from this large process inherits its high
// water mark when it executes the program.
std::size_t HighWaterMark(pid_t process)
{
    std::ifstream status("/proc/" + std::to_string(process) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:"))
            return std::stoul(line.substr(6)) * 1024;
    return 0;
}

// Runs tabloom with arguments and waits for it: how long it took, and its peak resident memory,
// read every two milliseconds while it runs.
ChildRun RunTabloom(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), TABLOOM_BINARY);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const auto start = Clock::now();
    pid_t child = 0;
    if (::posix_spawn(&child, TABLOOM_BINARY, nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start tabloom");
    std::atomic<bool> ended = false;
    std::size_t peak = 0;
    std::thread watcher([&] {
        while (!ended) {
            peak = std::max(peak, HighWaterMark(child));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    int status = 0;
    ::waitpid(child, &status, 0);
    const auto end = Clock::now();
    ended = true;
    watcher.join();
    return {end - start, peak, status};
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    return std::get<std::string>(ReadTableFile(path));
}

double Nanoseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::nano>(duration).count();
}

void BM_ImportAgainstReopen(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto rows = LongerRecords(records);
    BenchmarkFolder folder;
    const std::string csv = CsvFile(folder.Path(), rows);
    PublishingBeside(folder.Path()).Publish(rows);

    Clock::duration importing {};
    Clock::duration reopening {};
    for (auto _ : state) {
        const auto importStart = Clock::now();
        const auto bytes = ReadTableFile(csv);
        const TableReading table = ReadTable(std::get<std::string>(bytes));
        const auto imported = Clock::now();
        const PublishedFolder reopened = ReadPublishedFolder(folder.Path());
        const auto reopenEnd = Clock::now();
        const auto* cells = std::get_if<TableText>(&table);
        const auto* published = std::get_if<PublishedRecords>(&reopened);
        if (cells == nullptr || published == nullptr || cells->cells.RowCount() != records + 1 || published->rows.size() != records)
            state.SkipWithError("the records did not all read back");
        importing += imported - importStart;
        reopening += reopenEnd - imported;
        state.SetIterationTime(std::chrono::duration<double>(imported - importStart).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["import_ns_per_record"] = Nanoseconds(importing) / iterations / static_cast<double>(records);
    state.counters["reopen_ns_per_record"] = Nanoseconds(reopening) / iterations / static_cast<double>(records);
    state.counters["import_over_reopen"] = Nanoseconds(importing) / Nanoseconds(reopening);
    state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size(csv)) / 1e6;
}

// The record list as the window shows it: four columns, on screen (off screen unless told
// otherwise), repainted after each change.
struct ShownList
{
    ShownList()
    {
        list.Attach(&view);
        for (int position = 0; position < 4; ++position)
            list.InsertColumn(position, QString::fromStdString(kCaptions[static_cast<std::size_t>(position)]), ColumnFormat::Left,
                              100, position);
        view.resize(600, 300);
        view.show();
        QCoreApplication::processEvents();
    }

    ReportListView view;
    CListCtrl list;
};

void BM_ImportIntoListAgainstReopen(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto rows = LongerRecords(records);
    BenchmarkFolder folder;
    const std::filesystem::path csv = CsvFile(folder.Path(), rows);
    PublishingBeside(folder.Path()).Publish(rows);
    const std::array<QString, 4> fieldNames {"Fruit", "Colour", "Weight", "Price"};

    Clock::duration importing {};
    Clock::duration reopening {};
    for (auto _ : state) {
        auto imported = std::make_unique<ShownList>();
        QUndoStack undoStack;
        const auto importStart = Clock::now();
        ImportPreviewDialog preview(nullptr, csv, std::get<std::string>(ReadTableFile(csv)), fieldNames);
        if (!preview.ReadGuessed())
            state.SkipWithError("the table did not read");
        undoStack.push(new AppendRecordsCommand(imported->list, AsListRows(preview.Records()), QStringLiteral("Import")));
        QCoreApplication::processEvents();
        const auto importEnd = Clock::now();

        auto reopened = std::make_unique<ShownList>();
        const auto reopenStart = Clock::now();
        PublishedFolder published = ReadPublishedFolder(folder.Path());
        if (auto* read = std::get_if<PublishedRecords>(&published))
            reopened->list.AppendItems(std::move(read->rows));
        QCoreApplication::processEvents();
        const auto reopenEnd = Clock::now();

        const int expected = static_cast<int>(records);
        if (imported->list.GetItemCount() != expected || reopened->list.GetItemCount() != expected ||
            imported->list.GetItemText(expected - 1, 2) != reopened->list.GetItemText(expected - 1, 2))
            state.SkipWithError("the records did not all reach the list");
        importing += importEnd - importStart;
        reopening += reopenEnd - reopenStart;
        state.SetIterationTime(std::chrono::duration<double>(importEnd - importStart).count());
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["import_ns_per_record"] = Nanoseconds(importing) / iterations / static_cast<double>(records);
    state.counters["reopen_ns_per_record"] = Nanoseconds(reopening) / iterations / static_cast<double>(records);
    state.counters["import_over_reopen"] = Nanoseconds(importing) / Nanoseconds(reopening);
    state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size(csv)) / 1e6;
}

void BM_PublishCommandAgainstPublish(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto rows = ShortRecords(records);
    BenchmarkFolder source;
    BenchmarkFolder fromMemory;
    BenchmarkFolder fromCommand;
    const std::string csv = CsvFile(source.Path(), rows);
    PublishingBeside publishingBeside(fromMemory.Path());
    PublishingBeside commandBeside(fromCommand.Path());
    publishingBeside.Publish(rows);
    commandBeside.Publish(rows);

    Clock::duration publishing {};
    Clock::duration command {};
    std::size_t peak = 0;
    for (auto _ : state) {
        publishing += publishingBeside.Publish(rows);
        ::sync();
        const ChildRun run = RunTabloom({"--publish", csv, fromCommand.Path().string()});
        ::sync();
        if (run.status != 0)
            state.SkipWithError("tabloom --publish failed");
        command += run.time;
        peak = std::max(peak, run.peakBytes);
        state.SetIterationTime(std::chrono::duration<double>(run.time).count());
    }
    if (ReadFileBytes(fromCommand.Path() / "db.xml") != ReadFileBytes(fromMemory.Path() / "db.xml"))
        state.SkipWithError("the command published other records");
    state.counters["command_over_publish"] = Nanoseconds(command) / Nanoseconds(publishing);
    state.counters["command_ms"] = Nanoseconds(command) / static_cast<double>(state.iterations()) / 1e6;
    state.counters["publish_ms"] = Nanoseconds(publishing) / static_cast<double>(state.iterations()) / 1e6;
    state.counters["peak_over_csv"] = static_cast<double>(peak) / static_cast<double>(std::filesystem::file_size(csv));
    state.counters["csv_MB"] = static_cast<double>(std::filesystem::file_size(csv)) / 1e6;
}

void BM_ExportCommandAgainstPublish(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const auto rows = ShortRecords(records);
    BenchmarkFolder folder;
    const auto csv = folder.Path() / "export.csv";
    PublishingBeside publishingBeside(folder.Path());
    publishingBeside.Publish(rows);

    Clock::duration publishing {};
    Clock::duration command {};
    Clock::duration writing {};
    for (auto _ : state) {
        publishing += publishingBeside.Publish(rows);
        const ChildRun run = RunTabloom({"--export-csv", csv.string(), folder.Path().string()});
        if (run.status != 0)
            state.SkipWithError("tabloom --export-csv failed");
        const auto writeStart = Clock::now();
        WriteRecordsCsv(folder.Path() / "memory.csv", kCaptions, rows);
        writing += Clock::now() - writeStart;
        command += run.time;
        state.SetIterationTime(std::chrono::duration<double>(run.time).count());
    }
    if (ReadFileBytes(csv) != RecordsAsCsv(kCaptions, rows))
        state.SkipWithError("the command exported other records");
    state.counters["command_over_publish"] = Nanoseconds(command) / Nanoseconds(publishing);
    state.counters["csv_over_publish"] = Nanoseconds(writing) / Nanoseconds(publishing);
    state.counters["command_ms"] = Nanoseconds(command) / static_cast<double>(state.iterations()) / 1e6;
    state.counters["publish_ms"] = Nanoseconds(publishing) / static_cast<double>(state.iterations()) / 1e6;
}

BENCHMARK(BM_ImportAgainstReopen)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoListAgainstReopen)->Arg(100'000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PublishCommandAgainstPublish)->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCommandAgainstPublish)->Arg(1'000'000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
