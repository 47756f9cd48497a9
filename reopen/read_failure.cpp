/*
 * Builds the message shown for a ReadFailure: the file and reason alone, or with the line and
 * column as decimal numbers when a position is known.
 */
#include "reopen/read_failure.h"

#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"

std::string DescribeReadFailure(const ReadFailure& failure)
{
    const std::string file = failure.file.string();
    if (!failure.position)
        return FillTemplate(res::LoadResourceString(IDS_READ_FAILURE), {file, failure.reason});
    return FillTemplate(res::LoadResourceString(IDS_READ_FAILURE_AT),
        {file, std::to_string(failure.position->line), std::to_string(failure.position->column), failure.reason});
}
