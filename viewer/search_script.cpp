/*
 * Joins the search script's start and end resource strings, in that order.
 */
#include "viewer/search_script.h"

#include "text/template_fill.h"
#include "res/resource.h"
#include "res/strings.h"

std::string BuildSearchScript()
{
    return FillTemplate("%s%s", {res::LoadResourceString(IDS_SEARCH_START), res::LoadResourceString(IDS_SEARCH_END)});
}
