/*
 * Turns a published folder into a reading. The record file is opened and the captions are read on
 * the calling thread, so that their failures come back at once. Only the records are parsed, on a
 * QtConcurrent worker whose future reports progress and whose cancellation the reader sees.
 * AlreadyRead wraps records read earlier in a future that has already finished. ReadingFailure
 * looks in a finished future for the failure its result may hold.
 */
#include "reopen/folder_reading.h"

#include "reopen/published_file.h"
#include "res/published_files.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The file was opened on this thread and is only read on the worker, which closes it when it is
// done; a QFile handles no events, so it may change threads this way.
QFuture<RecordDataReading> ReadRecordsOnWorker(std::unique_ptr<QFile> opened, std::filesystem::path path)
{
    return QtConcurrent::run(
        [file = std::shared_ptr<QFile>(std::move(opened)), path = std::move(path)](QPromise<RecordDataReading>& promise) {
            promise.setProgressRange(0, kRecordReadingSteps);
            const ReadProgress progress = [&promise](std::uint64_t done, std::uint64_t total) {
                // Scales progress to 0..kRecordReadingSteps: 250 done of 1000 gives 250 steps. A
                // zero total stays at 0 rather than dividing by zero. The return value is false
                // once the reading is cancelled.
                promise.setProgressValue(total == 0 ? 0 : static_cast<int>(done * kRecordReadingSteps / total));
                return !promise.isCanceled();
            };
            std::optional<RecordDataReading> reading = ReadRecordData(*file, path, progress);
            file->close();
            // An empty reading adds no result, leaving the future with none.
            if (reading)
                promise.addResult(std::move(*reading));
        });
}

} // namespace

FolderReading StartReadingPublishedFolder(const std::filesystem::path& folder)
{
    if (!HoldsRecordData(folder))
        return NothingPublished {};
    const std::filesystem::path recordData = folder / res::kRecordDataFile;
    auto opened = OpenPublishedFile(recordData);
    if (auto* failure = std::get_if<ReadFailure>(&opened))
        return std::move(*failure);
    auto captions = ReadFolderCaptions(folder);
    if (auto* failure = std::get_if<ReadFailure>(&captions))
        return std::move(*failure);
    return PublishedTableReading {std::move(std::get<PublishedCaptions>(captions)),
                                  ReadRecordsOnWorker(std::move(std::get<std::unique_ptr<QFile>>(opened)), recordData)};
}

PublishedTableReading AlreadyRead(PublishedRecords published)
{
    QPromise<RecordDataReading> promise;
    promise.start();
    promise.addResult(RecordDataReading {std::move(published.rows)});
    promise.finish();
    return {published.captions, promise.future()};
}

std::optional<ReadFailure> ReadingFailure(const QFuture<RecordDataReading>& records)
{
    // An unfinished, cancelled or empty future gives nothing, so a caller may ask at any time.
    if (!records.isValid() || !records.isFinished() || records.isCanceled() || records.resultCount() == 0)
        return std::nullopt;
    // Read in place: a reading that succeeded holds every record.
    const RecordDataReading& reading = *records.constBegin();
    if (const auto* failure = std::get_if<ReadFailure>(&reading))
        return *failure;
    return std::nullopt;
}
