/*
 * Checks that BuildSortStylesheet(position) gives, byte for byte, a stylesheet that copies each
 * dbparent record's four fields, ordered by the field at that position.
 */
#include "publish/sort_stylesheet.h"

#include <gtest/gtest.h>

namespace {

std::string Stylesheet(char digit)
{
    return std::string("<db>\n<xsl:for-each order-by=\"+ fld") + digit
           + "\" select=\"dbparent\" xmlns:xsl=\"http://www.w3.org/TR/WD-xsl\">\n"
             "<dbparent>\n"
             "<fld1><xsl:value-of select=\"fld1\"/></fld1>\n"
             "<fld2><xsl:value-of select=\"fld2\"/></fld2>\n"
             "<fld3><xsl:value-of select=\"fld3\"/></fld3>\n"
             "<fld4><xsl:value-of select=\"fld4\"/></fld4>\n"
             "</dbparent>\n"
             "</xsl:for-each>\n"
             "</db>";
}

TEST(SortStylesheet, OrdersByThePositionsField)
{
    // Positions 1 to 4 map to the digits '1' to '4' in the order-by attribute; e.g. 3 gives +
    // fld3.
    for (int position = 1; position <= 4; ++position)
        EXPECT_EQ(BuildSortStylesheet(position), Stylesheet(static_cast<char>('0' + position)));
}

} // namespace
