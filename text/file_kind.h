#pragma once

#include <string_view>

#include <sys/types.h>

// Why a name that is no regular file is neither read nor written, from the type bits of its mode
// (st_mode): a folder, a symbolic link, a named pipe, a device or a socket; in words for a person,
// from the string table.
std::string_view NotAFileReason(mode_t mode);
