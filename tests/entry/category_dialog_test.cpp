/*
 * Tests the category-name dialog through a modal driver that waits for a window titled "Category
 * name" and runs scripted user actions on it. A table of cases presets the names an earlier run
 * left and the initial texts. Each case then checks that the edits open with the initial texts and
 * with focus on the first name field, what m_names holds after DoModal, and which message boxes
 * appeared. Two further tests check the refusal box's icon and buttons, and how repeated DoModal
 * calls on one dialog object treat m_names and m_initialNames.
 */
#include "entry/category_dialog.h"
#include "record_session.h"
#include "res/resource.h"
#include "tests/support/modal_driver.h"
#include "tests/support/user_actions.h"

#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// The refusal text. Cases compare the driver's observed message texts with it exactly.
const QString kTwoCategories = "You need at least two categories.";

// One parameterized run: the dialog's state before DoModal, the actions scripted inside the modal
// window, and the names and message texts expected afterwards.
struct CategoryCase
{
    const char* name;
    Names takenBefore;  // what an earlier run left
    Names initialNames; // what the caller hands in
    // Runs on the open dialog window, after the opening texts and focus have been checked.
    std::function<void(QWidget*)> act;
    // The m_names expected after DoModal returns.
    Names taken;
    // The texts of the message boxes expected, in order. Empty means none may appear.
    std::vector<QString> messages;
};

// Lets GoogleTest name a failing case by its name field instead of dumping the struct's bytes.
void PrintTo(const CategoryCase& categoryCase, std::ostream* out)
{
    *out << categoryCase.name;
}

class CategoryDialogTest : public testing::TestWithParam<CategoryCase>
{
};

TEST_P(CategoryDialogTest, TakesNamesAtNextOnly)
{
    const CategoryCase& c = GetParam();
    CategoryName dialog;
    // Presetting m_names as if an earlier run had taken these names lets the cancel cases show
    // that such names survive.
    dialog.m_names = c.takenBefore;
    dialog.m_initialNames = c.initialNames;
    ModalDriver driver;
    // The handler is registered before DoModal, so the driver can act on the window once the modal
    // loop shows it.
    driver.OnDialog("Category name", [&](QWidget* window) {
        EXPECT_EQ(CategoryEditTexts(window), c.initialNames);
        EXPECT_EQ(window->focusWidget(), user::Control(window, IDC_NAME1));
        c.act(window);
    });
    // Every case expects IDOK, including those that cancel, press Escape or close the window. The
    // return code therefore cannot tell the cases apart; only m_names does.
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.m_names, c.taken);
    std::vector<QString> messages;
    for (const ObservedMessage& message : driver.messages())
        messages.push_back(message.text);
    EXPECT_EQ(messages, c.messages);
}

// A default-constructed Names. It serves both as the starting state and as the expectation that
// nothing was taken.
const Names kNone;

INSTANTIATE_TEST_SUITE_P(
    Runs, CategoryDialogTest,
    testing::Values(
        CategoryCase{"TwoNamesAndNext", kNone, kNone,
                     [](QWidget* w) {
                         // The first two names filled are enough for Next to accept. The empty
                         // third and fourth fields are taken as empty strings.
                         TypeCategoryNames(w, {"Name", "Address", "", ""});
                         user::Click(w, IDC_NEXT);
                     },
                     {"Name", "Address", "", ""}, {}},
        CategoryCase{"FourNamesAndAltN", kNone, kNone,
                     [](QWidget* w) {
                         TypeCategoryNames(w, {"Name", "Street", "Town", "Phone"});
                         // Alt+N reaches Next through its access key, with the same result as a
                         // click.
                         user::Press(w, Qt::Key_N, Qt::AltModifier);
                     },
                     {"Name", "Street", "Town", "Phone"}, {}},
        CategoryCase{"FourthWithoutThird", kNone, kNone,
                     [](QWidget* w) {
                         // A gap at the third name is accepted, because the first two are filled.
                         TypeCategoryNames(w, {"Name", "Street", "", "Phone"});
                         user::Click(w, IDC_NEXT);
                     },
                     {"Name", "Street", "", "Phone"}, {}},
        CategoryCase{"BlanksAndMarkupTakenVerbatim", kNone, kNone,
                     [](QWidget* w) {
                         // Spaces, markup, an entity and a printf-style sequence are all kept
                         // exactly as typed, with no trimming or escaping.
                         TypeCategoryNames(w, {"  ", " <b>&amp;%s ", "", ""});
                         user::Click(w, IDC_NEXT);
                     },
                     {"  ", " <b>&amp;%s ", "", ""}, {}},
        CategoryCase{"RefusedNextThenCancelHandsBackWhatNextTook", kNone, kNone,
                     [](QWidget* w) {
                         // With the second name empty, Next is refused: the message appears, the
                         // window stays open and the edits keep the typed text.
                         TypeCategoryNames(w, {"Name", "", "Town", ""});
                         user::Click(w, IDC_NEXT);
                         EXPECT_TRUE(w->isVisible());
                         EXPECT_EQ(CategoryEditTexts(w), Names({"Name", "", "Town", ""}));
                         user::Type(w, IDC_NAME2, "typed after the refusal");
                         // The expected names are the texts at the refused Next. The text typed
                         // into the second field afterwards is not among them.
                         user::Click(w, IDCANCEL);
                     },
                     {"Name", "", "Town", ""}, {kTwoCategories}},
        CategoryCase{"RefusedWithoutFirstName", kNone, kNone,
                     [](QWidget* w) {
                         TypeCategoryNames(w, {"", "Address", "", ""});
                         // The access key again reaches Next, which is refused for the empty first
                         // name. Escape then leaves, and the names at that Next are expected.
                         user::PressAccessKey(w, Qt::Key_N, IDC_NEXT);
                         user::Press(w, Qt::Key_Escape);
                     },
                     {"", "Address", "", ""}, {kTwoCategories}},
        CategoryCase{"CancelAtOnceKeepsEarlierNames", {"A", "B", "C", "D"}, {"A", "B", "C", "D"},
                     [](QWidget* w) { user::Click(w, IDCANCEL); }, {"A", "B", "C", "D"}, {}},
        CategoryCase{"EscapeTakesNothing", kNone, kNone,
                     [](QWidget* w) {
                         TypeCategoryNames(w, {"Name", "Address", "", ""});
                         // Escape without any Next leaves m_names at kNone, although the edits
                         // were filled.
                         user::Press(w, Qt::Key_Escape);
                     },
                     kNone, {}},
        CategoryCase{"CloseBoxTakesNothing", kNone, kNone,
                     [](QWidget* w) {
                         TypeCategoryNames(w, {"Name", "Address", "", ""});
                         // Closing the window directly counts as leaving without Next.
                         w->close();
                     },
                     kNone, {}},
        CategoryCase{"EnterInAnEditPressesNext", {"Old", "Names", "", ""}, {"Old", "Names", "", ""},
                     [](QWidget* w) {
                         TypeCategoryNames(w, {"New", "Names", "", ""});
                         // Return in an edit acts like Next and replaces the names an earlier run
                         // left.
                         user::Press(w, Qt::Key_Return);
                     },
                     {"New", "Names", "", ""}, {}},
        CategoryCase{"EnterWithNameTwoEmptyIsRefusedAsNextIs", kNone, kNone,
                     [](QWidget* w) {
                         TypeCategoryNames(w, {"Title", "", "", ""});
                         // Return with only the first name filled is refused like Next, so the
                         // refusal message is expected once before Cancel ends the run.
                         user::Press(w, Qt::Key_Return);
                         user::Click(w, IDCANCEL);
                     },
                     {"Title", "", "", ""}, {kTwoCategories}},
        CategoryCase{"InitialTextsAreOffered", kNone, {"Name", "Street", "", "Phone"},
                     [](QWidget* w) { user::Click(w, IDC_NEXT); }, {"Name", "Street", "", "Phone"}, {}}),
    [](const testing::TestParamInfo<CategoryCase>& info) { return info.param.name; });

// Checks the whole observed message: its text, the warning icon and a single OK button.
TEST(CategoryDialogTest, RefusalIsAnExclamationBoxWithOk)
{
    CategoryName dialog;
    ModalDriver driver;
    driver.OnDialog("Category name", [](QWidget* w) {
        // Next with every edit empty is refused; Cancel then ends the dialog.
        user::Click(w, IDC_NEXT);
        user::Click(w, IDCANCEL);
    });
    dialog.DoModal();
    const std::vector<ObservedMessage> expected = {
        {kTwoCategories, "entry_tests", QMessageBox::Warning, QMessageBox::Ok}};
    EXPECT_EQ(driver.messages(), expected);
}

TEST(CategoryDialogTest, RunAgainOpensWithTheInitialTextsAndCancelKeepsTheNamesOfTheLastNext)
{
    // The edits are filled from the initial texts alone, never from what the last Next took; and
    // leaving without Next hands back the names of the last Next, not what the edits show.
    CategoryName dialog;
    ModalDriver driver;
    // Three handlers are queued, one for each of the three DoModal calls below, in the order they
    // are registered.
    driver.OnDialog("Category name", [](QWidget* w) {
        TypeCategoryNames(w, {"Name", "Address", "", ""});
        user::Click(w, IDC_NEXT);
    });
    driver.OnDialog("Category name", [](QWidget* w) {
        // The second run shows empty edits, because m_initialNames was never set, even though the
        // first run's Next took names.
        EXPECT_EQ(CategoryEditTexts(w), Names({"", "", "", ""})) << "no initial texts were given";
        user::Click(w, IDCANCEL);
    });
    driver.OnDialog("Category name", [](QWidget* w) {
        EXPECT_EQ(CategoryEditTexts(w), Names({"Given", "", "Texts", ""}));
        user::Click(w, IDCANCEL);
    });
    dialog.DoModal();
    dialog.DoModal();
    // The second run's Cancel kept the names the first run's Next took.
    EXPECT_EQ(dialog.m_names, Names({"Name", "Address", "", ""}));
    // The initial texts are set only between runs. The third run must show them, and its Cancel
    // must still leave m_names as the first run left it.
    dialog.m_initialNames = Names({"Given", "", "Texts", ""});
    dialog.DoModal();
    EXPECT_EQ(dialog.m_names, Names({"Name", "Address", "", ""}));
}

} // namespace
