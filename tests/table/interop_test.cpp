// Tables written by real spreadsheet programs read as the cells they hold, and our exports read
// by them as the same cells: Python's csv module (the excel and excel-tab dialects) and
// LibreOffice Calc, run headless to convert a spreadsheet into CSV with its filter options.
#include "table/column_choice.h"
#include "table/csv_text.h"
#include "tests/support/test_folder.h"
#include "tests/table/table_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Milliseconds given to waitForFinished, which is two minutes for each external program run.
constexpr int kWait = 120'000;

// Cells that need quoting, line breaks, spaces that must stay, text outside ASCII and what
// spreadsheets would take for numbers or formulas.
const CellRows kRows {
    {"Name", "Note", "Price"},
    {"Fish, chips", "say \"hi\"", "9,50 \xE2\x82\xAC"},
    {"two\nlines", "  spaced  out ", ""},
    {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8D\x8E", "a;b"},
    {"=1+2", "007", "-1"},
};

// The same, in characters that Windows-1252 has.
const CellRows kWindows1252Rows {
    {"Caf\xC3\xA9", "Note", "Price"},
    {"Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e", "say \"hi\"", "9,50 \xE2\x82\xAC"},
    {"two\nlines", "\xE2\x80\x9Cquoted\xE2\x80\x9D", ""},
};

// The rows as a JSON array of string arrays, the form the script takes on its standard input.
QJsonDocument Json(const CellRows& rows)
{
    QJsonArray array;
    for (const auto& row : rows) {
        QJsonArray cells;
        for (const auto& cell : row)
            cells.append(QString::fromStdString(cell));
        array.append(cells);
    }
    return QJsonDocument(array);
}

// Reverses Json. Output that does not parse as JSON gives an empty array and so no rows, which
// then shows up as a mismatch.
CellRows RowsOfJson(const QByteArray& json)
{
    CellRows rows;
    for (const auto& row : QJsonDocument::fromJson(json).array()) {
        auto& cells = rows.emplace_back();
        for (const auto& cell : row.toArray())
            cells.push_back(cell.toString().toStdString());
    }
    return rows;
}

// Runs a program to its end; its standard output, or the test fails with its standard error.
QByteArray Run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    // The write channel is closed after the input so that the program sees end of input and can
    // finish.
    process.write(input);
    process.closeWriteChannel();
    // A timeout leaves finished false, and that fails the expectation together with whatever the
    // program wrote to standard error.
    const bool finished = process.waitForFinished(kWait);
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " " << arguments.join(' ').toStdString() << ": " << process.readAllStandardError().toStdString();
    // Standard output is returned even after a failure.
    return process.readAllStandardOutput();
}

QString PathOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Each Interop owns a temporary folder that holds the files it writes, Calc's profile and the out
// folder for conversions. A second call overwrites the same names.
class Interop
{
public:
    // Python's csv.writer, in a dialect and an encoding, writes rows to a file.
    std::filesystem::path PythonWrites(const CellRows& rows, const char* dialect, const char* encoding)
    {
        const auto file = m_folder / "python.csv";
        // The rows go to the script as JSON, and the script writes python.csv itself.
        Run("python3", {kScript, "write", dialect, encoding, PathOf(file)}, Json(rows).toJson());
        return file;
    }

    CellRows PythonReads(const std::filesystem::path& file, const char* dialect, const char* encoding)
    {
        return RowsOfJson(Run("python3", {kScript, "read", dialect, encoding, PathOf(file)}));
    }

    // LibreOffice Calc converts a spreadsheet of rows into CSV with its filter options.
    std::filesystem::path CalcWrites(const CellRows& rows, const QString& filterOptions)
    {
        // The script turns the rows into a spreadsheet file. Convert then runs without import
        // options, so Calc opens the file as that spreadsheet and not as text.
        const auto spreadsheet = m_folder / "calc.fods";
        Run("python3", {kScript, "spreadsheet", PathOf(spreadsheet)}, Json(rows).toJson());
        Convert(spreadsheet, {}, filterOptions);
        // Calc names its output after the input file, with a .csv extension, inside the out
        // folder.
        return m_folder / "out" / "calc.csv";
    }

    // LibreOffice Calc reads a file with the import options given, every column as text, and
    // writes what it read as UTF-8 tab-separated text with every cell quoted, for Python to read.
    CellRows CalcReads(const std::filesystem::path& file, const QString& separator, const QString& characterSet)
    {
        // The separator and character set go into the import options. The remaining fields are
        // fixed and mark every column as text, which keeps values such as "007" or "=1+2" as
        // written.
        Convert(file, separator + ",34," + characterSet + ",1,1/2/2/2/3/2/4/2,0,true", "9,34,76,1,,0,true");
        // The output goes to out/, so an input that already ends in .csv does not overwrite
        // itself.
        return PythonReads(m_folder / "out" / file.filename().replace_extension(".csv"), "excel-tab", "utf-8");
    }

    std::filesystem::path File(const char* name) const { return m_folder / name; }

private:
    // The script's path comes from a build definition.
    static constexpr const char* kScript = TABLOOM_INTEROP_SCRIPT;

    void Convert(const std::filesystem::path& file, const QString& importOptions, const QString& exportOptions)
    {
        // The user installation points into the temporary folder, so each Interop gives Calc a
        // profile of its own that is removed with the folder.
        QStringList arguments {"-env:UserInstallation=file://" + PathOf(m_folder / "profile"), "--headless"};
        // Without import options Calc detects the file's format itself; CalcWrites depends on
        // this.
        if (!importOptions.isEmpty())
            arguments << "--infilter=Text - txt - csv (StarCalc):" + importOptions;
        arguments << "--convert-to" << "csv:Text - txt - csv (StarCalc):" + exportOptions << "--outdir" << PathOf(m_folder / "out")
                  << PathOf(file);
        Run("soffice", arguments);
    }

    TemporaryFolder m_folder;
};

// One program writing the rows, the table the rows come from, and the encoding and delimiter the
// reader must guess for that file.
struct WriterCase
{
    const char* name;
    // Captureless lambdas convert to this plain function pointer.
    std::filesystem::path (*write)(Interop& interop, const CellRows& rows);
    const CellRows* rows;
    TextEncoding encoding;
    char delimiter;
};

void PrintTo(const WriterCase& writerCase, std::ostream* out)
{
    *out << writerCase.name;
}

class WrittenByOthersTest : public testing::TestWithParam<WriterCase>
{
};

TEST_P(WrittenByOthersTest, ReadsTheCellsTheyWroteWithEncodingAndDelimiterGuessed)
{
    const WriterCase& c = GetParam();
    Interop interop;
    // The file's bytes go straight to ReadTable, so the encoding, the delimiter and the heading
    // row are all guessed.
    const auto file = c.write(interop, *c.rows);
    const TableText table = Read(ReadTable(ReadFile(file)));
    // A failure prints the file as the program wrote it.
    EXPECT_EQ(RowsOf(table.cells), *c.rows) << ReadFile(file);
    EXPECT_EQ(table.encoding, c.encoding);
    EXPECT_EQ(table.delimiter, c.delimiter);
    // Every table used here starts with a heading row, so the first row must be read as names.
    EXPECT_TRUE(table.firstRowNames);
}

// The Windows-1252 cases use kWindows1252Rows, whose characters that encoding can hold. The filter
// option strings are passed to Calc unchanged.
INSTANTIATE_TEST_SUITE_P(
    Writers, WrittenByOthersTest,
    testing::Values(
        WriterCase {"PythonExcel", [](Interop& i, const CellRows& r) { return i.PythonWrites(r, "excel", "utf-8"); }, &kRows,
                    TextEncoding::Utf8, ','},
        WriterCase {"PythonExcelWithByteOrderMark", [](Interop& i, const CellRows& r) { return i.PythonWrites(r, "excel", "utf-8-sig"); },
                    &kRows, TextEncoding::Utf8, ','},
        WriterCase {"PythonExcelWindows1252", [](Interop& i, const CellRows& r) { return i.PythonWrites(r, "excel", "cp1252"); },
                    &kWindows1252Rows, TextEncoding::Windows1252, ','},
        WriterCase {"PythonExcelTab", [](Interop& i, const CellRows& r) { return i.PythonWrites(r, "excel-tab", "utf-8"); }, &kRows,
                    TextEncoding::Utf8, '\t'},
        WriterCase {"PythonUnicodeText", [](Interop& i, const CellRows& r) { return i.PythonWrites(r, "excel-tab", "utf-16"); },
                    &kRows, TextEncoding::Utf16, '\t'},
        WriterCase {"CalcUtf8", [](Interop& i, const CellRows& r) { return i.CalcWrites(r, "44,34,76,1,,0,false"); }, &kRows,
                    TextEncoding::Utf8, ','},
        WriterCase {"CalcWindows1252", [](Interop& i, const CellRows& r) { return i.CalcWrites(r, "44,34,1,1,,0,false"); },
                    &kWindows1252Rows, TextEncoding::Windows1252, ','},
        WriterCase {"CalcSemicolon", [](Interop& i, const CellRows& r) { return i.CalcWrites(r, "59,34,76,1,,0,false"); }, &kRows,
                    TextEncoding::Utf8, ';'},
        WriterCase {"CalcQuoteAll", [](Interop& i, const CellRows& r) { return i.CalcWrites(r, "44,34,76,1,,0,true"); }, &kRows,
                    TextEncoding::Utf8, ','},
        WriterCase {"CalcUnicodeText", [](Interop& i, const CellRows& r) { return i.CalcWrites(r, "9,34,65535,1,,0,false"); }, &kRows,
                    TextEncoding::Utf16, '\t'}),
    [](const testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

// Records carry four fields, with the fourth always empty, so the export writes three columns. The
// rows expected back are the caption row and then each record's first three fields.
class ReadByOthersTest : public testing::Test
{
protected:
    const Captions captions {"Name", "Note", "Price", ""};
    // The record of empty cells checks that an empty line is read back as a row. The CRLF inside a
    // cell checks that a line break survives quoting.
    const std::vector<Record> records {{"Fish, chips", "say \"hi\"", "9,50 \xE2\x82\xAC", ""},
                                       {"two\r\nlines", "  spaced  out ", "", ""},
                                       {"", "", "", ""},
                                       {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8D\x8E", "a;b\tc", ""},
                                       {"=1+2", "007", "-1", ""}};
    const CellRows rows {{"Name", "Note", "Price"},
                         {"Fish, chips", "say \"hi\"", "9,50 \xE2\x82\xAC"},
                         {"two\r\nlines", "  spaced  out ", ""},
                         {"", "", ""},
                         {"\xE6\x9D\xB1\xE4\xBA\xAC", "\xF0\x9F\x8D\x8E", "a;b\tc"},
                         {"=1+2", "007", "-1"}};
    Interop interop;
};

TEST_F(ReadByOthersTest, PythonReadsOurCsvAsTheSameCells)
{
    // The "utf-8-sig" encoding lets Python skip the mark at the start of the file.
    EXPECT_FALSE(WriteRecordsCsv(interop.File("ours.csv"), captions, records));
    EXPECT_EQ(interop.PythonReads(interop.File("ours.csv"), "excel", "utf-8-sig"), rows);
}

TEST_F(ReadByOthersTest, CalcReadsOurCsvAsTheSameCells)
{
    EXPECT_FALSE(WriteRecordsCsv(interop.File("ours.csv"), captions, records));
    // Calc keeps a line break in a cell as a line feed.
    CellRows expected = rows;
    // Row 2 is the record with the line break, counting the caption row as row 0.
    expected[2][0] = "two\nlines";
    // The separator and character set are passed as the same fields that CalcWrites uses for
    // comma-separated UTF-8.
    EXPECT_EQ(interop.CalcReads(interop.File("ours.csv"), "44", "76"), expected);
}

TEST_F(ReadByOthersTest, CopiedRowsReadAsTheSameCellsInPythonAndCalc)
{
    const std::vector<Record> copied(records.begin(), records.end());
    // Only the first 3 fields are copied, leaving out the empty fourth.
    WriteFile(interop.File("clipboard.txt"), RecordsAsClipboardText(copied, 3));
    // Clipboard text has no caption row, so the expected rows start after rows[0].
    const CellRows copiedRows(rows.begin() + 1, rows.end());
    EXPECT_EQ(interop.PythonReads(interop.File("clipboard.txt"), "excel-tab", "utf-8"), copiedRows);
    CellRows expected = copiedRows;
    // Here the line-break record is at index 1, because the caption row is not counted.
    expected[1][0] = "two\nlines";
    EXPECT_EQ(interop.CalcReads(interop.File("clipboard.txt"), "9", "76"), expected);
}

} // namespace
