#include "record_dialog.h"

#include "entry/about_dialog.h"
#include "toolkit/file_dialogs.h"
#include "toolkit/menu.h"
#include "toolkit/string_resources.h"
#include "publish/page_export.h"
#include "res/dialog_templates.h"
#include "res/resource.h"
#include "serve/emulated_page.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>

#include <filesystem>
#include <new>
#include <utility>

namespace {

constexpr std::array kDataFieldIds = {IDC_DATA1, IDC_DATA2, IDC_DATA3, IDC_DATA4};
constexpr std::array kCategoryFieldIds = {IDC_CATEGORY1, IDC_CATEGORY2, IDC_CATEGORY3, IDC_CATEGORY4};

} // namespace

CTabloomDlg::CTabloomDlg(std::filesystem::path folder, PublishedRecords published)
    : CDialog(IDD_TABLOOM_DIALOG)
    , m_icon(LoadIcon(IDR_MAINFRAME))
    , m_folder(std::move(folder))
    , m_publishedRows(std::move(published.rows))
{
    m_categoryDialog.m_initialNames = published.captions;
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
    if (m_reinitialising == 0) {
        AppendAboutEntry();
        AppendMenuEntry(IDM_VIEW_IN_BROWSER, IDS_VIEW_IN_BROWSER);
        AppendMenuEntry(IDM_SAVE_PAGE, IDS_SAVE_PAGE);
    }
    SetIcon(m_icon, true);
    SetIcon(m_icon, false);

    if (m_reinitialising == 0) {
        m_categoryDialog.DoModal();
        m_categoryNames = m_categoryDialog.m_names;
        if (m_categoryNames[0].isEmpty()) {
            OnOK();
        } else {
            m_recordList.InsertColumn(0, m_categoryNames[0], ColumnFormat::Left, res::kRecordListColumnWidth);
            m_recordList.InsertColumn(1, m_categoryNames[1], ColumnFormat::Left, res::kRecordListColumnWidth, 1);
            m_recordList.AppendItems(std::exchange(m_publishedRows, {}));
        }
    } else {
        m_categoryNames = m_categoryDialog.m_names;
        for (std::size_t position = 0; position < m_categoryNames.size(); ++position)
            m_recordList.SetColumnHeading(static_cast<int>(position), m_categoryNames[position]);
    }

    m_categoryFields[0].SetWindowText(m_categoryNames[0]);
    m_categoryFields[1].SetWindowText(m_categoryNames[1]);
    ShowOptionalCategory(2, m_column3Inserted);
    ShowOptionalCategory(3, m_column4Inserted);
    return true;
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

void CTabloomDlg::OnSysCommand(unsigned id, std::intptr_t parameter)
{
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
    } else if ((id & 0xFFF0) == IDM_VIEW_IN_BROWSER) {
        OnViewInBrowser();
    } else if ((id & 0xFFF0) == IDM_SAVE_PAGE) {
        OnSavePage();
    } else {
        CDialog::OnSysCommand(id, parameter);
    }
}

void CTabloomDlg::OnAdd()
{
    std::array<QString, 4> texts;
    for (std::size_t position = 0; position < m_dataFields.size(); ++position)
        texts[position] = m_dataFields[position].GetWindowText();
    if (texts[0].isEmpty()) {
        AfxMessageBox(IDS_FILL_IN_DATA);
        return;
    }
    m_recordList.InsertItem(m_recordList.GetItemCount(), texts[0]);
    for (int subItem = 1; subItem < 4; ++subItem)
        m_recordList.SetItemText(m_recordList.GetItemCount() - 1, subItem, texts[subItem]);
}

void CTabloomDlg::OnDelete()
{
    const int selected = m_recordList.GetFirstSelectedItem();
    if (m_recordList.GetItemCount() == 0) {
        AfxMessageBox(IDS_FILL_IN_DATA);
        return;
    }
    if (selected >= 0)
        m_recordList.DeleteItem(selected);
}

void CTabloomDlg::OnChangeCategory()
{
    for (std::size_t position = 0; position < m_categoryFields.size(); ++position)
        m_categoryDialog.m_initialNames[position] = m_categoryFields[position].GetWindowText();
    m_categoryDialog.DoModal();
    m_reinitialising = 1;
    OnInitDialog();
}

void CTabloomDlg::OnClearAll()
{
    m_recordList.DeleteAllItems();
}

void CTabloomDlg::OnFinish()
{
    try {
        ReportPublishResult(Publish(ReadRecords(), ReadCaptions(), m_folder));
    } catch (const std::bad_alloc&) {
        AfxMessageBox(IDS_OUT_OF_MEMORY);
    }
}

void CTabloomDlg::OnEnterWithoutButton()
{
    // Enter in a field would otherwise end the program and lose every record not yet published.
}

// Serves the folder Finish writes to and opens the page in the default browser; choosing it
// again opens the page again from the same server.
void CTabloomDlg::OnViewInBrowser()
{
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

void CTabloomDlg::OnSavePage()
{
    const QString folder = FolderPath();
    if (!PageServer::HasPage(folder)) {
        AfxMessageBox(IDS_SAVE_PRESS_FINISH_FIRST);
        return;
    }
    const QString file = AskSaveFileName(LoadString(IDS_SAVE_PAGE_CAPTION), QDir(folder).filePath(LoadString(IDS_SAVE_PAGE_NAME)),
                                         LoadString(IDS_SAVE_PAGE_FILTER));
    if (file.isEmpty())
        return;
    if (const auto problem = ExportPage(folder.toStdString(), file.toStdString(), EmulationScript().toStdString()))
        AfxMessageBox(QString::fromStdString(*problem));
}

QString CTabloomDlg::FolderPath() const
{
    return QDir(QFile::decodeName(m_folder.c_str())).absolutePath();
}

// The rows of the record list, cells 1 to 4 as the list gives them. The count is asked again
// after every row, as the list is the only authority on how many rows there are.
std::vector<Record> CTabloomDlg::ReadRecords() const
{
    std::vector<Record> records;
    for (int row = 0; row < m_recordList.GetItemCount(); ++row) {
        Record& record = records.emplace_back();
        for (std::size_t subItem = 0; subItem < record.size(); ++subItem)
            record[subItem] = m_recordList.GetItemText(row, static_cast<int>(subItem)).toStdString();
    }
    return records;
}

Captions CTabloomDlg::ReadCaptions() const
{
    Captions captions;
    for (std::size_t position = 0; position < captions.size(); ++position)
        captions[position] = m_categoryFields[position].GetWindowText().toStdString();
    return captions;
}

// A run that wrote every file says nothing; otherwise one message names the files not written.
void CTabloomDlg::ReportPublishResult(const PublishResult& result)
{
    if (result.outOfMemory)
        AfxMessageBox(IDS_OUT_OF_MEMORY);
    const std::string notWritten = DescribeNotWritten(result);
    if (!notWritten.empty())
        AfxMessageBox(QString::fromStdString(notWritten));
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

void CTabloomDlg::ShowOptionalCategory(std::size_t position, std::int32_t& columnInserted)
{
    const QString& name = m_categoryNames[position];
    if (name.isEmpty())
        return;
    const int column = static_cast<int>(position);
    if (columnInserted == 1) {
        m_recordList.SetColumnHeading(column, name);
    } else {
        m_recordList.InsertColumn(column, name, ColumnFormat::Left, res::kRecordListColumnWidth, column);
        columnInserted = 1;
    }
    m_categoryFields[position].SetWindowText(name);
}
