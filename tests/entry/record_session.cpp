/*
 * Helpers that act on and read the category and record-entry dialogs by control id. The three id
 * tables map positions 0 to 3 onto the name edits, data fields and display fields, so Names and
 * Row arrays index straight into them. StartWithNames and RunRecordSession only register driver
 * handlers, and these run once DoModal shows the dialogs.
 */
#include "record_session.h"

#include "entry/record_dialog.h"
#include "toolkit/report_list_view.h"
#include "res/resource.h"
#include "tests/support/user_actions.h"

namespace {

constexpr std::array kNameIds = {IDC_NAME1, IDC_NAME2, IDC_NAME3, IDC_NAME4};
constexpr std::array kDataIds = {IDC_DATA1, IDC_DATA2, IDC_DATA3, IDC_DATA4};
constexpr std::array kCategoryIds = {IDC_CATEGORY1, IDC_CATEGORY2, IDC_CATEGORY3, IDC_CATEGORY4};

} // namespace

// Reads every row's four stored cells from the list's model, including cells in hidden columns.
// Column state and headings come from the list, and display texts from the category fields.
RecordDialogState ReadRecordDialog(QWidget* window)
{
    RecordDialogState state;
    const ListItemModel& items = user::List(window, IDC_RECORD_LIST)->items();
    for (int position = 0; position < 4; ++position) {
        state.columnShown[position] = user::ColumnShown(window, IDC_RECORD_LIST, position);
        state.headings[position] = user::Heading(window, IDC_RECORD_LIST, position);
        state.categoryFields[position] = user::Text(window, kCategoryIds[position]);
    }
    for (int row = 0; row < items.ItemCount(); ++row)
        state.rows.push_back({items.Cell(row, 0), items.Cell(row, 1), items.Cell(row, 2), items.Cell(row, 3)});
    return state;
}

QString TitleOnFolder(const std::filesystem::path& folder)
{
    return QStringLiteral("Tabloom \u2014 ") + QString::fromStdString(folder.filename().string());
}

void TypeCategoryNames(QWidget* window, const Names& names)
{
    for (std::size_t position = 0; position < names.size(); ++position)
        user::Type(window, kNameIds[position], names[position]);
}

Names CategoryEditTexts(QWidget* window)
{
    Names texts;
    // texts.size() is 4 from the array type, so all four edits are read even though texts starts
    // out empty.
    for (std::size_t position = 0; position < texts.size(); ++position)
        texts[position] = user::Text(window, kNameIds[position]);
    return texts;
}

void AddRecord(QWidget* window, const Row& row)
{
    for (std::size_t position = 0; position < row.size(); ++position)
        user::Type(window, kDataIds[position], row[position]);
    user::Click(window, IDC_ADD);
}

void StartWithNames(ModalDriver& driver, const Names& names)
{
    // Sessions end with Escape whatever they left unpublished; the tests of the close question
    // answer it themselves.
    driver.SetStandingAnswer(QStringLiteral("Close &Without Publishing"));
    driver.OnDialog("Category name", [names](QWidget* window) {
        TypeCategoryNames(window, names);
        user::Click(window, IDC_NEXT);
    });
}

void RunRecordSession(ModalDriver& driver, CTabloomDlg& dialog, const Names& names,
                      const std::function<void(QWidget*)>& steps, const QString& title)
{
    StartWithNames(driver, names);
    // `steps` and `title` are captured by reference; DoModal runs the handler before this function
    // returns.
    driver.OnDialog(title, [&](QWidget* window) {
        steps(window);
        user::Press(window, Qt::Key_Escape);
    });
    // The result is dropped: callers check the outcome through the driver and the window state.
    dialog.DoModal();
}
