/*
 * Checks the resources the program ships against fixed expectations: the category HTML page byte
 * for byte, the application icon at each size and scale, string table entries by id, and the
 * layout of dialog templates. Each group also asks for an id that has no resource of its kind and
 * expects an empty or null result, so a lookup that falls back to some other entry fails here. The
 * parameterized suites name each case by its id, so a failure points straight at the entry.
 */
#include "toolkit/string_resources.h"
#include "res/dialog_templates.h"
#include "res/resource.h"
#include "res/resources.h"

#include <QPixmap>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

TEST(HtmlResourceTest, CategoryPageIsShippedByteForByte)
{
    // The page as stored, with carriage return and line feed line ends and tab indents, which the
    // loader must give back unchanged.
    constexpr char kPage[] = "<HTML>\r\n\t<HEAD>\r\n\t</HEAD>\r\n\t<BODY ID=\"CategoryName\" BGCOLOR=\"#ece9d8\">\r\n"
                             "\t\t<p></p>\r\n\t\t<!--<DIV align=\"right\"><INPUT type=\"button\" value=\"HELP\"></DIV>-->\r\n"
                             "\t</BODY>\r\n</HTML>\r\n";
    const QByteArray shipped = res::LoadHtmlResource(IDR_HTML_CATEGORYNAME);
    // The size is checked first, so a difference in line ends shows up as a plain count before the
    // full comparison.
    EXPECT_EQ(shipped.size(), 172);
    EXPECT_EQ(shipped, QByteArray(kPage));
    // The id after the page has no HTML resource, and the loader gives an empty array rather than
    // a neighbouring page.
    EXPECT_TRUE(res::LoadHtmlResource(IDR_HTML_CATEGORYNAME + 1).isEmpty());
}

TEST(IconResourceTest, ApplicationIconHasEverySize)
{
    const QIcon icon = LoadIcon(IDR_MAINFRAME);
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
    // A dialog's id names no icon, so the lookup gives a null icon.
    EXPECT_TRUE(LoadIcon(IDD_ABOUTBOX).isNull());
}

// The icon's images are read when it is drawn: each size asked for comes out at that size, from
// the shipped image of that size or the next larger one, and drawn at twice the pixel density it
// takes the image of twice the size.
TEST(IconResourceTest, DrawsEverySizeAskedFor)
{
    const QIcon icon = LoadIcon(IDR_MAINFRAME);
    for (int size : {16, 20, 32, 48, 100, 256, 300}) {
        const QPixmap pixmap = icon.pixmap(QSize(size, size), 1.0);
        ASSERT_FALSE(pixmap.isNull()) << size;
        // std::min caps the expected size at 256: asking for 300 gives 256 by 256, while 20, with
        // no shipped image of its own, still comes out at 20 by 20.
        EXPECT_EQ(pixmap.size(), QSize(std::min(size, 256), std::min(size, 256))) << size;
    }
    const QPixmap doubled = icon.pixmap(QSize(32, 32), 2.0);
    EXPECT_EQ(doubled.size(), QSize(64, 64));
    EXPECT_EQ(doubled.toImage(), icon.pixmap(QSize(64, 64), 1.0).toImage());
}

struct StringCase
{
    unsigned id;
    const char* text;
};

// Google Test prints a failing parameter with this, as "String104" rather than the struct's raw
// bytes.
void PrintTo(const StringCase& stringCase, std::ostream* out)
{
    *out << "String" << stringCase.id;
}

class LoadStringTest : public testing::TestWithParam<StringCase>
{
};

TEST_P(LoadStringTest, GivesTheEntryOrNothing)
{
    EXPECT_EQ(LoadString(GetParam().id), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Entries, LoadStringTest,
                         testing::Values(StringCase{IDS_ABOUTBOX, "&About Tabloom..."},
                                         StringCase{IDS_FILL_IN_DATA, "Please fill in the data."},
                                         StringCase{IDS_TWO_CATEGORIES, "You need at least two categories."},
                                         StringCase{104, ""}, StringCase{121, ""}, StringCase{57344, ""}),
                         [](const testing::TestParamInfo<StringCase>& info) {
                             // Test names must be unique identifiers, so each case is named
                             // "String" followed by its id.
                             return "String" + std::to_string(info.param.id);
                         });

class DialogTemplateTest : public testing::TestWithParam<int>
{
};

TEST_P(DialogTemplateTest, ControlsLieInsideTheDialogWithDistinctIds)
{
    const res::DialogTemplate* dialog = res::FindDialogTemplate(GetParam());
    ASSERT_NE(dialog, nullptr);
    // Control coordinates are relative to the dialog, so the client rectangle starts at the
    // origin; QRect::contains with a rectangle asks for the whole control to lie inside.
    const QRect client(0, 0, dialog->width, dialog->height);
    std::set<int> ids;
    for (const res::ControlTemplate& control : dialog->controls) {
        EXPECT_TRUE(client.contains(QRect(control.x, control.y, control.width, control.height)))
            << "control at " << control.x << ", " << control.y;
        // Controls that carry kNoControlId may share it, so they are left out of the uniqueness
        // check.
        if (control.id != res::kNoControlId) {
            // insert's second is false when the id is already in the set, which marks a duplicate.
            EXPECT_TRUE(ids.insert(control.id).second) << "id " << control.id << " twice";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, DialogTemplateTest,
                         testing::Values(IDD_ABOUTBOX, IDD_TABLOOM_DIALOG, IDD_CATEGORYNAME),
                         [](const testing::TestParamInfo<int>& info) { return "Template" + std::to_string(info.param); });

TEST(DialogTemplateTest, MissingIdHasNoTemplate)
{
    // Ids of other resource kinds, an HTML page and the application icon, have no dialog template.
    EXPECT_EQ(res::FindDialogTemplate(IDR_HTML_CATEGORYNAME), nullptr);
    EXPECT_EQ(res::FindDialogTemplate(IDR_MAINFRAME), nullptr);
}

} // namespace
