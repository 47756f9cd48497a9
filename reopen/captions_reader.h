#pragma once

#include "reopen/read_failure.h"

#include <QString>

#include <array>
#include <filesystem>
#include <variant>

// The four sort-button captions of the page at path, positions 1 to 4, as they were typed; or why
// the page is not byte for byte the one Tabloom writes for some four captions. A page changed by
// hand is refused rather than read as empty captions, since the next Finish would overwrite it.
std::variant<std::array<QString, 4>, ReadFailure> ReadCaptions(const std::filesystem::path& path);
