#pragma once

#include "reopen/read_failure.h"

#include <QFile>

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>

// A file of a published folder, opened for reading only when its name stands for a regular file:
// a folder, a symbolic link, a named pipe or a device is refused with its reason before it is
// opened. The open neither follows a link nor waits, so a name changed meanwhile cannot hold the
// start up either.
std::variant<std::unique_ptr<QFile>, ReadFailure> OpenPublishedFile(const std::filesystem::path& path);

// The first NUL byte or byte that is not UTF-8 in what remains of file, with where it stands, as
// the reason reading stops; nothing when there is none, and file is back at its start.
std::optional<ReadFailure> CheckFileText(QFile& file, const std::filesystem::path& path);

// The same for bytes already read from path.
std::optional<ReadFailure> CheckBytesText(std::string_view bytes, const std::filesystem::path& path);
