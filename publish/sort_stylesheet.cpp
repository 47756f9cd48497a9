/*
 * Fills the sort stylesheet template with the position as decimal digits.
 */
#include "publish/sort_stylesheet.h"

#include "text/template_fill.h"
#include "res/resource.h"
#include "res/strings.h"

std::string BuildSortStylesheet(int position)
{
    return FillTemplate(res::LoadResourceString(IDS_SORT_STYLESHEET), {std::to_string(position)});
}
