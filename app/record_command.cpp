#include "record_command.h"

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/start_errors.h"
#include "app/tabloom_app.h"
#include "entry/folder_choice.h"
#include "reopen/folder_reading.h"
#include "res/resource.h"
#include "toolkit/string_resources.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <filesystem>
#include <optional>
#include <variant>

namespace {

int ReportReadFailure(const ReadFailure& failure)
{
    const QString message = QString::fromStdString(DescribeReadFailure(failure));
    PrintStartError(message);
    AfxMessageBox(message);
    return 1;
}

// The records may still be read while the window asks for the category names; when their reading
// fails, the window ends before it shows and the failure is told here, as one found at once is.
int RunWindow(std::filesystem::path folder, PublishedTableReading published)
{
    const QFuture<RecordDataReading> records = published.records;
    CTabloomApp application(std::move(folder), std::move(published));
    application.InitInstance();
    const int exitCode = application.ExitInstance();
    if (const auto failure = ReadingFailure(records))
        return ReportReadFailure(*failure);
    return exitCode;
}

} // namespace

int RunRecordDialog(int argc, char* argv[], const StartOptions& options)
{
    if (!options.folder.isEmpty() && !CheckFolderArgument(options.folder))
        return 1;
    // Qt would abort without a display; the person is told why instead.
    const DisplayCheck display;
    if (display.Missing()) {
        PrintStartError(LoadString(IDS_CLI_NO_DISPLAY_FOR_WINDOW, {*display.Missing()}));
        return 1;
    }
    QApplication application(argc, argv);
    return RunRecordDialog(options);
}

int RunRecordDialog(const StartOptions& options)
{
    const QString folder = options.chooseFolder ? ChooseTableFolder(LoadString(IDS_CHOOSE_FOLDER), DocumentsFolder()) : options.folder;
    if (options.chooseFolder && folder.isEmpty())
        return 0;
    if (folder.isEmpty())
        return RunWindow({}, AlreadyRead({}));

    const std::filesystem::path path(QFile::encodeName(QDir(folder).absolutePath()).toStdString());
    FolderReading published = StartReadingPublishedFolder(path);
    if (const auto* failure = std::get_if<ReadFailure>(&published))
        return ReportReadFailure(*failure);
    if (auto* reading = std::get_if<PublishedTableReading>(&published))
        return RunWindow(path, std::move(*reading));
    return RunWindow(path, AlreadyRead({}));
}
