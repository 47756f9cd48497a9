#include "table_command.h"

#include "app/command_line.h"
#include "app/start_errors.h"
#include "entry/published_folder.h"
#include "publish/publish.h"
#include "res/resource.h"
#include "table/column_choice.h"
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

QString Number(std::size_t number)
{
    return QString::number(number);
}

// The table in the file, read with what the command line says and guesses for the rest.
std::optional<TableCells> ReadTableCells(const StartOptions& options)
{
    const std::filesystem::path file = PathOf(options.file);
    auto bytes = ReadTableFile(file);
    if (const auto* failure = std::get_if<TableFailure>(&bytes)) {
        PrintStartError(QString::fromStdString(DescribeTableFailure(file, *failure)));
        return std::nullopt;
    }
    TableReading reading = ReadTable(std::get<std::string>(bytes), {options.encoding, options.delimiter});
    if (const auto* failure = std::get_if<TableFailure>(&reading)) {
        PrintStartError(QString::fromStdString(DescribeTableFailure(file, *failure)));
        return std::nullopt;
    }
    return std::move(std::get<TableText>(reading).cells);
}

// The columns to take: those the command line names, all of them present, or the table's own,
// at most four. Says why on standard error when there are none.
std::optional<ColumnChoice> ChooseColumns(const StartOptions& options, const TableCells& cells)
{
    const QString columnCount = Number(cells.ColumnCount());
    if (!options.columns) {
        if (cells.ColumnCount() <= kFirstFourColumns.size())
            return kFirstFourColumns;
        PrintStartError(LoadString(IDS_TABLE_TOO_MANY_COLUMNS, {options.file, columnCount}));
        return std::nullopt;
    }
    for (const std::size_t column : *options.columns) {
        if (column > cells.ColumnCount()) {
            PrintStartError(LoadString(IDS_TABLE_NO_SUCH_COLUMN, {options.file, columnCount, Number(column)}));
            return std::nullopt;
        }
    }
    return options.columns;
}

// The category names of the first row, names 1 and 2 given; says why on standard error if not.
std::optional<Captions> CategoryNames(const StartOptions& options, const TableCells& cells, const ColumnChoice& choice)
{
    if (cells.RowCount() == 0) {
        PrintStartError(LoadString(IDS_TABLE_NO_ROWS, {options.file}));
        return std::nullopt;
    }
    const Captions captions = RowAsRecord(cells, 0, choice);
    for (std::size_t name = 0; name < 2; ++name) {
        if (captions[name].empty()) {
            PrintStartError(LoadString(IDS_TABLE_NAME_MISSING, {options.file, Number(name + 1), Number(choice[name])}));
            return std::nullopt;
        }
    }
    return captions;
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
    std::vector<Record> records;
    Captions captions;
    {
        const std::optional<TableCells> cells = ReadTableCells(options);
        if (!cells)
            return 1;
        const auto choice = ChooseColumns(options, *cells);
        const auto names = choice ? CategoryNames(options, *cells, *choice) : std::nullopt;
        if (!names)
            return 1;
        captions = *names;
        records = TakeRecords(*cells, *choice, 1);
    }
    return ReportPublishResult(Publish(records, captions, PathOf(options.folder)));
}

int RunExportCsv(const StartOptions& options)
{
    if (!CheckFolderArgument(options.folder))
        return 1;
    const PublishedFolder published = ReadPublishedFolder(PathOf(QDir(options.folder).absolutePath()));
    if (const auto* failure = std::get_if<ReadFailure>(&published)) {
        PrintStartError(QString::fromStdString(DescribeReadFailure(*failure)));
        return 1;
    }
    const auto* table = std::get_if<PublishedRecords>(&published);
    if (table == nullptr) {
        PrintStartError(LoadString(IDS_CLI_NO_TABLE, {QDir(options.folder).absolutePath()}));
        return 1;
    }
    std::vector<Record> records;
    records.reserve(table->rows.size());
    for (const ListRow& row : table->rows)
        records.push_back({Utf8(row[0]), Utf8(row[1]), Utf8(row[2]), Utf8(row[3])});
    const Captions captions {Utf8(table->captions[0]), Utf8(table->captions[1]), Utf8(table->captions[2]), Utf8(table->captions[3])};
    if (const auto failure = WriteRecordsCsv(PathOf(options.file), captions, records)) {
        PrintStartError(LoadString(IDS_CSV_NOT_SAVED, {options.file, QString::fromStdString(failure->reason)}));
        return 1;
    }
    return 0;
}
