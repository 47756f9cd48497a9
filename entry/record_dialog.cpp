#include "record_dialog.h"

#include "entry/about_dialog.h"
#include "entry/folder_choice.h"
#include "entry/import_preview_dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/menu.h"
#include "toolkit/string_resources.h"
#include "publish/page_export.h"
#include "res/dialog_templates.h"
#include "res/published_files.h"
#include "res/resource.h"
#include "serve/emulated_page.h"
#include "table/csv_text.h"
#include "table/table_reader.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMimeData>
#include <QProgressDialog>
#include <QShortcut>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <new>
#include <utility>
#include <variant>

namespace {

constexpr std::array kDataFieldIds = {IDC_DATA1, IDC_DATA2, IDC_DATA3, IDC_DATA4};
constexpr std::array kCategoryFieldIds = {IDC_CATEGORY1, IDC_CATEGORY2, IDC_CATEGORY3, IDC_CATEGORY4};

std::filesystem::path PathOf(const QString& folder)
{
    return QFile::encodeName(QDir(folder).absolutePath()).toStdString();
}

// Keys that act while the control has the keyboard, and nowhere else.
void ConnectKeys(QWidget* control, const QList<QKeySequence>& keys, const std::function<void()>& action)
{
    for (const QKeySequence& key : keys) {
        auto* shortcut = new QShortcut(key, control);
        shortcut->setContext(Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, control, action);
    }
}

// Text that a spreadsheet would have copied as rows rather than as one cell: a tab, or a line
// break before its last line end.
bool LooksLikeRows(QString text)
{
    if (text.endsWith(u'\n'))
        text.chop(text.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
    else if (text.endsWith(u'\r'))
        text.chop(1);
    return text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
}

QString DescribeClipboardFailure(const TableFailure& failure)
{
    const QString reason = QString::fromStdString(failure.reason);
    if (!failure.position)
        return LoadString(IDS_CLIPBOARD_CANNOT_READ, {reason});
    return LoadString(IDS_CLIPBOARD_CANNOT_READ_AT,
                      {QString::number(failure.position->line), QString::number(failure.position->column), reason});
}

} // namespace

CTabloomDlg::CTabloomDlg(std::filesystem::path folder, PublishedTableReading published)
    : CDialog(IDD_TABLOOM_DIALOG)
    , m_icon(LoadIcon(IDR_MAINFRAME))
    , m_folder(std::move(folder))
    , m_publishedRecords(std::move(published.records))
{
    m_categoryDialog.m_initialNames = published.captions;
    if (!m_folder.empty())
        m_tableStamp = ReadTableStamp(m_folder);
    // A reading that fails while the person types the names ends the window at once: its
    // records could never be shown, and the reason is told when the window has gone.
    QObject::connect(&m_publishedRecordsWatcher, &QFutureWatcherBase::finished, [this] {
        if (PublishedRecordsFailed() && m_categoryDialog.GetWindow())
            m_categoryDialog.EndDialog(IDCANCEL);
    });
    m_publishedRecordsWatcher.setFuture(m_publishedRecords);
}

// A reading still running stops at its next progress report; the application waits for its
// worker before it ends.
CTabloomDlg::~CTabloomDlg()
{
    if (m_publishedRecords.isRunning())
        m_publishedRecords.cancel();
}

void CTabloomDlg::DoDataExchange(CDataExchange* dataExchange)
{
    CDialog::DoDataExchange(dataExchange);
    for (std::size_t position = 0; position < m_dataFields.size(); ++position)
        DDX_Control(dataExchange, kDataFieldIds[position], m_dataFields[position]);
    DDX_Control(dataExchange, IDC_RECORD_LIST, m_recordList);
    for (std::size_t position = 0; position < m_categoryFields.size(); ++position)
        DDX_Control(dataExchange, kCategoryFieldIds[position], m_categoryFields[position]);
}

bool CTabloomDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    AppendMenuEntries();
    SetIcon(m_icon, true);
    SetIcon(m_icon, false);
    ShowFolderInTitle();

    if (!PublishedRecordsFailed())
        m_categoryDialog.DoModal();
    m_categoryNames = m_categoryDialog.m_names;
    if (m_categoryNames[0].isEmpty() || !WaitForPublishedRecords()) {
        OnOK();
        return true;
    }
    ApplyCategoryState(StateAfterNames(CategoryState {{}, {}, {true, true, false, false}}, m_categoryNames));
    m_recordList.AppendItems(std::get<std::vector<ListRow>>(m_publishedRecords.takeResult()));
    ConnectUndoStack();
    m_recordList.OnCellEdited([this](int item, int subItem, const QString& text) { OnCellEdited(item, subItem, text); });
    ConnectClipboard();
    MarkPublished();
    return true;
}

bool CTabloomDlg::WaitForPublishedRecords()
{
    if (!m_publishedRecords.isFinished()) {
        const QString file = QFile::decodeName((m_folder / res::kRecordDataFile).c_str());
        QProgressDialog progress(LoadString(IDS_READING_RECORDS, {file}), LoadString(IDS_CANCEL), 0, kRecordReadingSteps);
        progress.setWindowTitle(LoadString(IDS_READING_RECORDS_TITLE));
        // The last bytes are read before the last records are made; a full bar must not close the
        // wait as Cancel would.
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        QObject::connect(&m_publishedRecordsWatcher, &QFutureWatcherBase::progressValueChanged, &progress,
                         &QProgressDialog::setValue);
        QObject::connect(&m_publishedRecordsWatcher, &QFutureWatcherBase::finished, &progress, &QDialog::accept);
        if (!m_publishedRecords.isFinished() && progress.exec() != QDialog::Accepted) {
            m_publishedRecords.cancel();
            return false;
        }
    }
    return !PublishedRecordsFailed();
}

bool CTabloomDlg::PublishedRecordsFailed() const
{
    return ReadingFailure(m_publishedRecords).has_value();
}

MessageMap CTabloomDlg::GetMessageMap() const
{
    static const MessageMapEntry kMessageMap[] = {
        SysCommandEntry(&CTabloomDlg::OnSysCommand),
        CommandEntry(IDC_ADD, &CTabloomDlg::OnAdd),
        CommandEntry(IDC_DELETE, &CTabloomDlg::OnDelete),
        CommandEntry(IDC_CHANGE_CATEGORY, &CTabloomDlg::OnChangeCategory),
        CommandEntry(IDC_CLEAR_ALL, &CTabloomDlg::OnClearAll),
        CommandEntry(IDC_FINISH, &CTabloomDlg::OnFinish),
        CommandEntry(IDOK, &CTabloomDlg::OnEnterWithoutButton),
    };
    return kMessageMap;
}

// Escape, the close box and Close in the window menu. With nothing unpublished the window ends
// at once; otherwise the person decides whether to publish first, to lose the changes, or to stay.
void CTabloomDlg::OnCancel()
{
    const std::optional<UnpublishedChanges> changes = Unpublished();
    if (!changes) {
        CDialog::OnCancel();
        return;
    }
    const QString question = DescribeUnpublished(*changes) + QStringLiteral("\n\n") + LoadString(IDS_CLOSE_QUESTION);
    switch (AskQuestion(question, {LoadString(IDS_CLOSE_PUBLISH), LoadString(IDS_CLOSE_DISCARD), LoadString(IDS_CANCEL)})) {
    case 0:
        if (FinishInto(m_folder))
            CDialog::OnCancel();
        break;
    case 1:
        CDialog::OnCancel();
        break;
    default:
        break;
    }
}

void CTabloomDlg::OnSysCommand(unsigned id, std::intptr_t parameter)
{
    switch (id & 0xFFF0) {
    case IDM_ABOUTBOX: {
        CAboutDlg about;
        about.DoModal();
        break;
    }
    case IDM_VIEW_IN_BROWSER:
        OnViewInBrowser();
        break;
    case IDM_SAVE_PAGE:
        OnSavePage();
        break;
    case IDM_UNDO:
        m_undoStack.undo();
        break;
    case IDM_REDO:
        m_undoStack.redo();
        break;
    case IDM_FINISH_ELSEWHERE:
        OnFinishElsewhere();
        break;
    case IDM_IMPORT_RECORDS:
        OnImportRecords();
        break;
    case IDM_EXPORT_CSV:
        OnExportRecords();
        break;
    default:
        CDialog::OnSysCommand(id, parameter);
        break;
    }
}

void CTabloomDlg::OnAdd()
{
    ListRow texts;
    for (std::size_t position = 0; position < m_dataFields.size(); ++position)
        texts[position] = m_dataFields[position].GetWindowText();
    if (texts[0].isEmpty()) {
        AfxMessageBox(IDS_FILL_IN_DATA);
        return;
    }
    m_undoStack.push(new AddRecordCommand(m_recordList, std::move(texts)));
}

void CTabloomDlg::OnDelete()
{
    const int selected = m_recordList.GetFirstSelectedItem();
    if (m_recordList.GetItemCount() == 0) {
        AfxMessageBox(IDS_FILL_IN_DATA);
        return;
    }
    if (selected >= 0)
        m_undoStack.push(new DeleteRecordCommand(m_recordList, selected));
}

void CTabloomDlg::OnChangeCategory()
{
    for (std::size_t position = 0; position < m_categoryFields.size(); ++position)
        m_categoryDialog.m_initialNames[position] = m_categoryFields[position].GetWindowText();
    m_categoryDialog.DoModal();
    const CategoryState before = CurrentCategoryState();
    const CategoryState after = StateAfterNames(before, m_categoryDialog.m_names);
    if (after == before)
        return;
    m_undoStack.push(new ChangeCategoryCommand([this](const CategoryState& state) { ApplyCategoryState(state); },
                                               before, after));
}

void CTabloomDlg::OnClearAll()
{
    if (m_recordList.GetItemCount() > 0)
        m_undoStack.push(new ClearAllCommand(m_recordList));
}

void CTabloomDlg::OnFinish()
{
    FinishInto(m_folder);
}

// A text committed unchanged is no step to undo.
void CTabloomDlg::OnCellEdited(int item, int subItem, const QString& text)
{
    if (m_recordList.GetItemText(item, subItem) != text)
        m_undoStack.push(new EditCellCommand(m_recordList, item, subItem, text));
}

// The clipboard's rows after the last one, as one step: CSV where the clipboard offers it, else
// its text as spreadsheets copy rows.
void CTabloomDlg::OnPasteRows()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return;
    const QString csvType = QStringLiteral("text/csv");
    const TableReading reading = data->hasFormat(csvType) ? ReadTable(data->data(csvType).toStdString())
                                                          : ReadClipboardText(data->text().toStdString());
    if (const auto* failure = std::get_if<TableFailure>(&reading)) {
        AfxMessageBox(DescribeClipboardFailure(*failure));
        return;
    }
    const auto* table = std::get_if<TableText>(&reading);
    if (!table || table->cells.RowCount() == 0 || !MayLeaveColumnsOut(table->cells.ColumnCount()))
        return;
    m_undoStack.push(new AppendRecordsCommand(m_recordList, AsListRows(TakeRecords(table->cells, kFirstFourColumns, 0)),
                                              LoadString(IDS_ACTION_PASTE)));
}

// Rows wider than a record keep their first four columns only once the person has agreed to it.
bool CTabloomDlg::MayLeaveColumnsOut(std::size_t columnCount)
{
    const std::string leftOut = DescribeColumnsLeftOut(columnCount, kFirstFourColumns, RowsTakenBy::Pasting);
    if (leftOut.empty())
        return true;
    const QString question = LoadString(IDS_PASTE_TOO_MANY_COLUMNS, {QString::number(columnCount), QString::fromStdString(leftOut)});
    return AskQuestion(question, {LoadString(IDS_PASTE_FIRST_FOUR), LoadString(IDS_CANCEL)}) == 0;
}

// The selected rows, as many columns as the list fills, as spreadsheets copy rows.
void CTabloomDlg::OnCopyRows()
{
    std::vector<Record> rows;
    for (const int item : m_recordList.GetSelectedItems())
        rows.push_back(ReadRecord(item));
    if (rows.empty())
        return;
    const std::string text = RecordsAsClipboardText(rows, ColumnsInUse(ReadCaptions(), rows));
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool CTabloomDlg::OnPasteIntoField()
{
    if (!LooksLikeRows(QGuiApplication::clipboard()->text()))
        return false;
    const int answer = AskQuestion(LoadString(IDS_PASTE_QUESTION),
                                   {LoadString(IDS_PASTE_AS_RECORDS), LoadString(IDS_PASTE_INTO_FIELD), LoadString(IDS_CANCEL)});
    if (answer == 0)
        OnPasteRows();
    return answer != 1;
}

void CTabloomDlg::OnEnterWithoutButton()
{
    // Enter in a field would otherwise end the program and lose every record not yet published.
}

// Serves the folder Finish writes to and opens the page in the default browser; choosing it
// again opens the page again from the same server. The page shown is the last one published, so
// with changes not yet published the person chooses which to see.
void CTabloomDlg::OnViewInBrowser()
{
    if (Unpublished()) {
        const int answer = AskQuestion(LoadString(IDS_VIEW_UNPUBLISHED),
                                       {LoadString(IDS_FINISH_AND_VIEW), LoadString(IDS_VIEW_LAST), LoadString(IDS_CANCEL)});
        if (answer == 2 || (answer == 0 && !FinishInto(m_folder)))
            return;
    }
    const QString folder = FolderPath();
    if (!PageServer::HasPage(folder)) {
        AfxMessageBox(IDS_PRESS_FINISH_FIRST);
        return;
    }
    if (!m_pageServer) {
        auto server = std::make_unique<PageServer>(folder);
        if (!server->Listen()) {
            AfxMessageBox(LoadString(IDS_NOT_SERVED, {server->ErrorString()}));
            return;
        }
        m_pageServer = std::move(server);
    }
    if (!QDesktopServices::openUrl(m_pageServer->PageUrl()))
        AfxMessageBox(LoadString(IDS_OPEN_BY_HAND, {m_pageServer->PageUrl().toString()}));
}

// Saves the records and captions the window shows, published or not, as one page.
void CTabloomDlg::OnSavePage()
{
    const QString file = AskSaveFileName(LoadString(IDS_SAVE_PAGE_CAPTION), QDir(FolderPath()).filePath(LoadString(IDS_SAVE_PAGE_NAME)),
                                         LoadString(IDS_SAVE_PAGE_FILTER),
                                         [this](const QString& path) { return RefusalOfPageName(path); });
    if (file.isEmpty())
        return;
    try {
        const PublishedFiles files = BuildPublishedFiles(ReadRecords(), ReadCaptions());
        if (const auto problem = SavePage(files, PathOf(file), EmulationScript().toStdString()))
            AfxMessageBox(QString::fromStdString(*problem));
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_OUT_OF_MEMORY);
    }
}

// Publishes into a folder the person chooses, which from then on is the one Finish, View in
// Browser and Save Page use.
void CTabloomDlg::OnFinishElsewhere()
{
    const QString folder = ChooseTableFolder(LoadString(IDS_FINISH_ELSEWHERE_CAPTION), FolderPath());
    if (!folder.isEmpty())
        FinishInto(PathOf(folder));
}

// Appends a table file's rows, as the person set them in the preview, as one step; names taken
// from its first row change the categories in the same step.
void CTabloomDlg::OnImportRecords()
{
    const QString file = AskOpenFileName(LoadString(IDS_IMPORT_CAPTION), FolderPath(), LoadString(IDS_IMPORT_FILTER));
    if (file.isEmpty())
        return;
    const std::filesystem::path path = PathOf(file);
    std::variant<std::string, TableFailure> bytes = ReadTableFile(path);
    if (const auto* failure = std::get_if<TableFailure>(&bytes)) {
        AfxMessageBox(QString::fromStdString(DescribeTableFailure(path, *failure)));
        return;
    }
    std::array<QString, 4> fieldNames;
    for (std::size_t position = 0; position < fieldNames.size(); ++position)
        fieldNames[position] = m_categoryFields[position].GetWindowText();
    ImportPreviewDialog preview(GetWindow(), path, std::get<std::string>(std::move(bytes)), fieldNames);
    const bool accepted = preview.ReadGuessed() && preview.exec() == QDialog::Accepted;
    // Without a window manager nothing else gives the keyboard back to this window.
    GetWindow()->activateWindow();
    if (!accepted)
        return;
    auto* command = new QUndoCommand(LoadString(IDS_ACTION_IMPORT));
    new AppendRecordsCommand(m_recordList, AsListRows(preview.Records()), command->text(), command);
    if (const auto names = preview.CategoryNames()) {
        const CategoryState before = CurrentCategoryState();
        const CategoryState after = StateAfterNames(before, *names);
        if (after != before)
            new ChangeCategoryCommand([this](const CategoryState& state) { ApplyCategoryState(state); }, before, after, command);
    }
    m_undoStack.push(command);
}

// Writes the records the window shows, published or not, under the category names as CSV.
void CTabloomDlg::OnExportRecords()
{
    const QString file = AskSaveFileName(LoadString(IDS_EXPORT_CSV_CAPTION), QDir(FolderPath()).filePath(LoadString(IDS_EXPORT_CSV_NAME)),
                                         LoadString(IDS_EXPORT_CSV_FILTER));
    if (file.isEmpty())
        return;
    try {
        if (const auto failure = WriteRecordsCsv(PathOf(file), ReadCaptions(), ReadRecords()))
            AfxMessageBox(LoadString(IDS_CSV_NOT_SAVED, {QDir::toNativeSeparators(file), QString::fromStdString(failure->reason)}));
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_OUT_OF_MEMORY);
    }
}

bool CTabloomDlg::FinishInto(const std::filesystem::path& folder)
{
    if (!MayOverwrite(folder))
        return false;
    bool written = false;
    try {
        written = ReportPublishResult(Publish(ReadRecords(), ReadCaptions(), folder));
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_OUT_OF_MEMORY);
        return false;
    }
    const bool sameFolder = folder == m_folder;
    if (written && !sameFolder) {
        m_folder = folder;
        m_pageServer.reset();
        ShowFolderInTitle();
    }
    if (written || sameFolder)
        m_tableStamp = ReadTableStamp(folder);
    if (written)
        MarkPublished();
    return written;
}

// A table this window did not read, or one changed since this window last read or wrote it, is
// someone else's work: the person decides whether Finish may overwrite it.
bool CTabloomDlg::MayOverwrite(const std::filesystem::path& folder)
{
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    if (FindTable(where) != FolderTable::Table)
        return true;
    const bool readHere = folder == m_folder && m_tableStamp;
    if (readHere && *m_tableStamp == ReadTableStamp(where))
        return true;
    const QString name = QDir::toNativeSeparators(QFileInfo(QFile::decodeName(where.c_str())).absoluteFilePath());
    const QString question = LoadString(readHere ? IDS_OWNER_CHANGED : IDS_OWNER_NOT_READ, {name});
    return AskQuestion(question, {LoadString(IDS_OVERWRITE), LoadString(IDS_CANCEL)}) == 0;
}

void CTabloomDlg::AppendMenuEntries()
{
    AppendAboutEntry();
    AppendMenuEntry(IDM_VIEW_IN_BROWSER, IDS_VIEW_IN_BROWSER);
    AppendMenuEntry(IDM_SAVE_PAGE, IDS_SAVE_PAGE);
    AppendMenuEntry(IDM_UNDO, IDS_UNDO_NOTHING);
    AppendMenuEntry(IDM_REDO, IDS_REDO_NOTHING);
    AppendMenuEntry(IDM_FINISH_ELSEWHERE, IDS_FINISH_ELSEWHERE);
    AppendMenuEntry(IDM_IMPORT_RECORDS, IDS_IMPORT_RECORDS);
    AppendMenuEntry(IDM_EXPORT_CSV, IDS_EXPORT_CSV);
    UpdateUndoEntries();
}

void CTabloomDlg::AppendAboutEntry()
{
    CMenu* systemMenu = GetSystemMenu();
    if (!systemMenu)
        return;
    const QString aboutText = LoadString(IDS_ABOUTBOX);
    if (aboutText.isEmpty())
        return;
    systemMenu->AppendSeparator();
    systemMenu->AppendItem(IDM_ABOUTBOX, aboutText);
}

void CTabloomDlg::AppendMenuEntry(unsigned commandId, unsigned textId)
{
    CMenu* systemMenu = GetSystemMenu();
    const QString text = LoadString(textId);
    if (systemMenu && !text.isEmpty())
        systemMenu->AppendItem(commandId, text);
}

// Ctrl+Z undoes and Ctrl+Shift+Z or Ctrl+Y redoes while the list has the keyboard; a field keeps
// the keys for its own text.
void CTabloomDlg::ConnectUndoStack()
{
    QWidget* list = GetDlgItem(IDC_RECORD_LIST);
    ConnectKeys(list, {QKeySequence(Qt::CTRL | Qt::Key_Z)}, [this] { m_undoStack.undo(); });
    ConnectKeys(list, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}, [this] { m_undoStack.redo(); });
    QObject::connect(&m_undoStack, &QUndoStack::indexChanged, list, [this] { UpdateUndoEntries(); });
}

// Ctrl+V in the list appends the clipboard's rows and Ctrl+C copies the selected ones; rows pasted
// into a data field are offered as records first.
void CTabloomDlg::ConnectClipboard()
{
    QWidget* list = GetDlgItem(IDC_RECORD_LIST);
    ConnectKeys(list, {QKeySequence::Paste}, [this] { OnPasteRows(); });
    m_recordList.OnCopy([this] { OnCopyRows(); });
    for (CEdit& field : m_dataFields)
        field.OnPaste([this] { return OnPasteIntoField(); });
}

void CTabloomDlg::UpdateUndoEntries()
{
    CMenu* systemMenu = GetSystemMenu();
    if (!systemMenu)
        return;
    const bool canUndo = m_undoStack.canUndo();
    const bool canRedo = m_undoStack.canRedo();
    systemMenu->ModifyItem(IDM_UNDO, canUndo ? LoadString(IDS_UNDO_MENU, {m_undoStack.undoText()}) : LoadString(IDS_UNDO_NOTHING));
    systemMenu->ModifyItem(IDM_REDO, canRedo ? LoadString(IDS_REDO_MENU, {m_undoStack.redoText()}) : LoadString(IDS_REDO_NOTHING));
    systemMenu->EnableItem(IDM_UNDO, canUndo);
    systemMenu->EnableItem(IDM_REDO, canRedo);
}

// A window on a folder that was named or chosen says which one, so that a person always knows
// where Finish writes; started without one it keeps the template's caption.
void CTabloomDlg::ShowFolderInTitle()
{
    const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(IDD_TABLOOM_DIALOG);
    if (m_folder.empty() || !GetWindow() || !dialogTemplate)
        return;
    const QString caption = FromUtf8(dialogTemplate->caption);
    const QDir folder(FolderPath());
    const QString name = folder.dirName().isEmpty() ? QDir::toNativeSeparators(folder.absolutePath()) : folder.dirName();
    GetWindow()->setWindowTitle(LoadString(IDS_WINDOW_TITLE, {caption, name}));
}

CategoryState CTabloomDlg::CurrentCategoryState() const
{
    CategoryState state;
    state.names = m_categoryNames;
    for (std::size_t position = 0; position < m_categoryFields.size(); ++position) {
        state.displayTexts[position] = m_categoryFields[position].GetWindowText();
        state.columns[position] = m_recordList.HasColumn(static_cast<int>(position));
    }
    return state;
}

// Shows the names as headings and in the display fields, adding or taking away the columns the
// state has or lacks; the category dialog takes the names back as well, as if they had been
// handed back by its last Next.
void CTabloomDlg::ApplyCategoryState(const CategoryState& state)
{
    m_categoryNames = state.names;
    m_categoryDialog.m_names = state.names;
    for (int position = 0; position < 4; ++position) {
        const QString& name = state.names[position];
        if (state.columns[position] && !m_recordList.HasColumn(position))
            m_recordList.InsertColumn(position, name, ColumnFormat::Left, res::kRecordListColumnWidth, position == 0 ? -1 : position);
        else if (!state.columns[position])
            m_recordList.DeleteColumn(position);
        else
            m_recordList.SetColumnHeading(position, name);
        m_categoryFields[position].SetWindowText(state.displayTexts[position]);
    }
    m_column3Inserted = state.columns[2] ? 1 : 0;
    m_column4Inserted = state.columns[3] ? 1 : 0;
}

TableContents CTabloomDlg::CurrentContents() const
{
    TableContents contents {m_recordList.GetAllItems(), {}};
    for (std::size_t position = 0; position < m_categoryFields.size(); ++position)
        contents.captions[position] = m_categoryFields[position].GetWindowText();
    return contents;
}

// What Finish has not published, or nothing when the window shows what was last published or
// read. Undoing back to that state counts as unchanged.
std::optional<UnpublishedChanges> CTabloomDlg::Unpublished() const
{
    if (m_undoStack.isClean())
        return std::nullopt;
    const UnpublishedChanges changes = CompareWithPublished(CurrentContents(), m_published);
    return changes.Any() ? std::optional(changes) : std::nullopt;
}

void CTabloomDlg::MarkPublished()
{
    m_published = CurrentContents();
    m_undoStack.setClean();
}

QString CTabloomDlg::FolderPath() const
{
    return QDir(m_folder.empty() ? QStringLiteral(".") : QFile::decodeName(m_folder.c_str())).absolutePath();
}

// The eight files in the folder Finish writes to are the table itself; a page saved over one of
// them would stop the folder from opening again.
QString CTabloomDlg::RefusalOfPageName(const QString& path) const
{
    const QFileInfo chosen(path);
    const bool inTableFolder = QFileInfo(chosen.absolutePath()).canonicalFilePath() == QFileInfo(FolderPath()).canonicalFilePath();
    const bool tableFileName = IsPublishedFileName(chosen.fileName().toStdString());
    return inTableFolder && tableFileName ? LoadString(IDS_SAVE_PAGE_OWN_FILE, {chosen.fileName()}) : QString();
}

// The rows of the record list, cells 1 to 4 as the list gives them. The count is asked again
// after every row, as the list is the only authority on how many rows there are.
std::vector<Record> CTabloomDlg::ReadRecords() const
{
    std::vector<Record> records;
    for (int row = 0; row < m_recordList.GetItemCount(); ++row)
        records.push_back(ReadRecord(row));
    return records;
}

// Cells 1 to 4 of one row, as the list gives them.
Record CTabloomDlg::ReadRecord(int row) const
{
    Record record;
    for (std::size_t subItem = 0; subItem < record.size(); ++subItem)
        record[subItem] = m_recordList.GetItemText(row, static_cast<int>(subItem)).toStdString();
    return record;
}

Captions CTabloomDlg::ReadCaptions() const
{
    Captions captions;
    for (std::size_t position = 0; position < captions.size(); ++position)
        captions[position] = m_categoryFields[position].GetWindowText().toStdString();
    return captions;
}

// A run that wrote every file says nothing; otherwise one message names the files not written.
// Returns whether every file was written.
bool CTabloomDlg::ReportPublishResult(const PublishResult& result)
{
    if (result.outOfMemory)
        AfxMessageBox(IDS_OUT_OF_MEMORY);
    const std::string notWritten = DescribeNotWritten(result);
    if (!notWritten.empty())
        AfxMessageBox(QString::fromStdString(notWritten));
    return !result.outOfMemory && notWritten.empty();
}
