#pragma once

#include "reopen/published_folder.h"

#include <QFuture>
#include <QString>

#include <array>
#include <filesystem>
#include <optional>
#include <variant>

// A published folder whose captions are read and whose records are still being read on a worker
// thread. The reading's progress runs from 0 to kRecordReadingSteps; cancelling it stops it.
struct PublishedTableReading
{
    std::array<QString, 4> captions;
    QFuture<RecordDataReading> records;
};

constexpr int kRecordReadingSteps = 1000;

using FolderReading = std::variant<NothingPublished, PublishedTableReading, ReadFailure>;

// Starts reading back what Publish wrote into folder. Whatever can be told at once is told at
// once: a db.xml or db.htm that is no regular file or cannot be opened, and captions that are not
// what Tabloom writes, come back as the failure; only the records of db.xml, which may be many,
// are read on the worker thread.
FolderReading StartReadingPublishedFolder(const std::filesystem::path& folder);

// Records already read, as a reading that is done.
PublishedTableReading AlreadyRead(PublishedRecords published);

// Why the reading failed, once it has ended without being cancelled and before its records were
// taken; nothing otherwise.
std::optional<ReadFailure> ReadingFailure(const QFuture<RecordDataReading>& records);
