#include "table_command.h"

#include "app/command_line.h"
#include "app/start_errors.h"
#include "app/stop_request.h"
#include "reopen/published_folder.h"
#include "publish/publish.h"
#include "res/resource.h"
#include "table/csv_text.h"
#include "table/table_reader.h"
#include "toolkit/string_resources.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <variant>

namespace {

std::filesystem::path PathOf(const QString& name)
{
    return QFile::encodeName(name).toStdString();
}

// A program stopped by a signal ends, by the shells' convention, with 128 and the signal's number.
constexpr int kExitOnSignal = 128;

QString Number(std::size_t number)
{
    return QString::number(number);
}

// Reads the table in the file with what the command line says and guesses for the rest, handing
// each record to publication; gives the names row and the number of columns, or says why on
// standard error when the file cannot be read. Nothing, and nothing said, when stop asked for it.
std::optional<TableOutline> ReadIntoPublication(const StartOptions& options, StreamedPublication& publication,
                                                const StopRequest& stop)
{
    const std::filesystem::path file = PathOf(options.file);
    const auto bytes = ReadTableFile(file);
    if (const auto* failure = std::get_if<TableFailure>(&bytes)) {
        PrintStartError(QString::fromStdString(DescribeTableFailure(file, *failure)));
        return std::nullopt;
    }
    RecordsStreaming reading = StreamTableRecords(std::get<std::string>(bytes), {options.encoding, options.delimiter},
                                                  options.columns.value_or(kFirstFourColumns), true,
                                                  [&publication](const Record& record) { publication.Add(record); },
                                                  [&stop](std::size_t, std::size_t) { return stop.Signal() == 0; });
    if (std::holds_alternative<ReadingCancelled>(reading))
        return std::nullopt;
    if (const auto* failure = std::get_if<TableFailure>(&reading)) {
        PrintStartError(QString::fromStdString(DescribeTableFailure(file, *failure)));
        return std::nullopt;
    }
    return std::move(std::get<TableOutline>(reading));
}

// Whether the columns taken are all there: those the command line names, or the table's own, at
// most four. Says why on standard error when not.
bool ColumnsThere(const StartOptions& options, std::size_t columnCount)
{
    if (!options.columns) {
        if (columnCount <= kFirstFourColumns.size())
            return true;
        PrintStartError(LoadString(IDS_TABLE_TOO_MANY_COLUMNS, {options.file, Number(columnCount)}));
        return false;
    }
    for (const std::size_t column : *options.columns) {
        if (column > columnCount) {
            PrintStartError(columnCount == 1 ? LoadString(IDS_TABLE_NO_SUCH_COLUMN_OF_ONE, {options.file, Number(column)})
                                             : LoadString(IDS_TABLE_NO_SUCH_COLUMN, {options.file, Number(columnCount), Number(column)}));
            return false;
        }
    }
    return true;
}

// Whether the first row gives names 1 and 2; says why on standard error if not.
bool NamesGiven(const StartOptions& options, const Record& names)
{
    for (std::size_t name = 0; name < 2; ++name) {
        if (names[name].empty()) {
            const std::size_t column = options.columns.value_or(kFirstFourColumns)[name];
            PrintStartError(LoadString(IDS_TABLE_NAME_MISSING, {options.file, Number(name + 1), Number(column)}));
            return false;
        }
    }
    return true;
}

int ReportPublishResult(const PublishResult& result)
{
    if (result.outOfMemory)
        PrintStartError(LoadString(IDS_OUT_OF_MEMORY));
    else if (!result.notWritten.empty())
        PrintStartError(QString::fromStdString(DescribeNotWritten(result)));
    return result.outOfMemory || !result.notWritten.empty() ? 1 : 0;
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

} // namespace

int RunPublishTable(const StartOptions& options)
{
    if (!CheckFolderArgument(options.folder))
        return 1;
    // db.xml is written as the records are read, and none of the files takes its place before the
    // whole table has been read and its names accepted. Ctrl+C while the table is read leaves the
    // folder as it was, with no file beside db.xml; the shell learns of it by the exit status. The
    // request is heard before the file beside db.xml exists, and no longer once the files are
    // put in their places.
    std::optional<StopRequest> stop(std::in_place);
    StreamedPublication publication(PathOf(options.folder));
    const std::optional<TableOutline> table = ReadIntoPublication(options, publication, *stop);
    if (stop->Signal() != 0)
        return kExitOnSignal + stop->Signal();
    stop.reset();
    if (!table)
        return 1;
    if (!table->names) {
        PrintStartError(LoadString(IDS_TABLE_NO_ROWS, {options.file}));
        return 1;
    }
    if (!ColumnsThere(options, table->columnCount) || !NamesGiven(options, *table->names))
        return 1;
    return ReportPublishResult(publication.Finish(*table->names));
}

int RunExportCsv(const StartOptions& options)
{
    if (!CheckFolderArgument(options.folder))
        return 1;
    // The cells go from db.xml to the CSV as UTF-8, never through the list's QString.
    std::vector<Record> records;
    const RecordSink sink = [&records](const RecordCells& cells) {
        records.push_back({std::string(cells[0]), std::string(cells[1]), std::string(cells[2]), std::string(cells[3])});
    };
    const PublishedFolderCells published = ReadPublishedFolder(PathOf(QDir(options.folder).absolutePath()), sink);
    if (const auto* failure = std::get_if<ReadFailure>(&published)) {
        PrintStartError(QString::fromStdString(DescribeReadFailure(*failure)));
        return 1;
    }
    const auto* captions = std::get_if<PublishedCaptions>(&published);
    if (captions == nullptr) {
        PrintStartError(LoadString(IDS_CLI_NO_TABLE, {QDir(options.folder).absolutePath()}));
        return 1;
    }
    const Captions names {Utf8((*captions)[0]), Utf8((*captions)[1]), Utf8((*captions)[2]), Utf8((*captions)[3])};
    if (const auto failure = WriteRecordsCsv(PathOf(options.file), names, records)) {
        PrintStartError(LoadString(IDS_CSV_NOT_SAVED, {options.file, QString::fromStdString(failure->reason)}));
        return 1;
    }
    return 0;
}
