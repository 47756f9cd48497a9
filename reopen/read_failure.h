#pragma once

#include "text/text_check.h"

#include <filesystem>
#include <optional>
#include <string>

// Where in a file reading stopped: line and column, both counted from 1.
using FilePosition = TextPosition;

// Why a published folder cannot be opened again: the file, where in it when that is known, and
// the reason in plain words.
struct ReadFailure
{
    std::filesystem::path file;
    std::optional<FilePosition> position;
    std::string reason;
};

// The one text that tells a person why the folder cannot be opened: the file, the line and column
// where known, and the reason.
std::string DescribeReadFailure(const ReadFailure& failure);
