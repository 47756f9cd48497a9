/*
 * Maps the type bits of a stat mode to the string-table reason a name is no regular file;
 * character and block devices share one reason, and any other type gets the general one.
 */
#include "text/file_kind.h"

#include "res/resource.h"
#include "res/strings.h"

#include <sys/stat.h>

std::string_view NotAFileReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return res::LoadResourceString(IDS_REASON_FOLDER);
    if (S_ISLNK(mode))
        return res::LoadResourceString(IDS_REASON_SYMBOLIC_LINK);
    if (S_ISFIFO(mode))
        return res::LoadResourceString(IDS_REASON_NAMED_PIPE);
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return res::LoadResourceString(IDS_REASON_DEVICE);
    if (S_ISSOCK(mode))
        return res::LoadResourceString(IDS_REASON_SOCKET);
    return res::LoadResourceString(IDS_REASON_NOT_A_FILE);
}
