#pragma once

#include "entry/category_dialog.h"
#include "entry/record_commands.h"
#include "entry/unpublished_changes.h"
#include "reopen/folder_reading.h"

#include "toolkit/dialog.h"
#include "toolkit/edit.h"
#include "toolkit/list_control.h"
#include "publish/publish.h"
#include "publish/table_folder.h"
#include "serve/page_server.h"

#include <QFutureWatcher>
#include <QIcon>
#include <QString>
#include <QUndoStack>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

// The main window: the category names beside four data-entry fields, the record list, and Add,
// Delete, Clear All, Change Category and Finish. It asks for the category names while it
// initialises and ends at once when no first name comes back. Every change to the list and the
// names can be undone; closing with changes that Finish has not published asks first.
// The records of a folder published before may still be read while the category dialog shows;
// Next then waits for them with a progress bar and Cancel, and a reading that fails ends the
// window before it shows, leaving the reason in the reading.
class CTabloomDlg : public CDialog
{
public:
    // Finish writes into folder; an empty folder is the current folder, wherever that is at the
    // time, as when the program is started without arguments. A folder that is named shows in the
    // window's title. published, read from that folder, fills the category dialog's fields and,
    // once its names are taken and its records are read, the record list.
    explicit CTabloomDlg(std::filesystem::path folder = {}, PublishedTableReading published = AlreadyRead({}));
    ~CTabloomDlg() override;

protected:
    void DoDataExchange(CDataExchange* dataExchange) override;
    bool OnInitDialog() override;
    MessageMap GetMessageMap() const override;
    void OnCancel() override;

private:
    void OnSysCommand(unsigned id, std::intptr_t parameter);
    void OnAdd();
    void OnDelete();
    void OnChangeCategory();
    void OnClearAll();
    void OnFinish();
    void OnEnterWithoutButton();
    void OnCellEdited(int item, int subItem, const QString& text);
    void OnPasteRows();
    // Asks, when the clipboard's rows have more columns than a record, whether to paste the first
    // four; true when nothing would be left out or the person agreed.
    bool MayLeaveColumnsOut(std::size_t columnCount);
    void OnCopyRows();
    // Asks, when the clipboard holds rows, whether to add them as records; false lets the field
    // paste the text as it is.
    bool OnPasteIntoField();
    void OnViewInBrowser();
    void OnSavePage();
    void OnFinishElsewhere();
    void OnImportRecords();
    void OnExportRecords();

    // Waits for the published records with a progress bar; false when the person cancelled the
    // wait or the reading failed.
    bool WaitForPublishedRecords();
    bool PublishedRecordsFailed() const;
    void AppendMenuEntries();
    void AppendAboutEntry();
    void AppendMenuEntry(unsigned commandId, unsigned textId);
    void ConnectUndoStack();
    void ConnectClipboard();
    void UpdateUndoEntries();
    void ShowFolderInTitle();

    CategoryState CurrentCategoryState() const;
    void ApplyCategoryState(const CategoryState& state);
    TableContents CurrentContents() const;
    std::optional<UnpublishedChanges> Unpublished() const;
    void MarkPublished();

    // Publishes into folder after making sure no one else's table is overwritten unasked; true
    // when every file was written.
    bool FinishInto(const std::filesystem::path& folder);
    bool MayOverwrite(const std::filesystem::path& folder);
    std::vector<Record> ReadRecords() const;
    Record ReadRecord(int row) const;
    Captions ReadCaptions() const;
    // The folder Finish writes to, as an absolute path.
    QString FolderPath() const;
    QString RefusalOfPageName(const QString& path) const;
    bool ReportPublishResult(const PublishResult& result);

    QIcon m_icon;
    std::array<CEdit, 4> m_dataFields;
    CListCtrl m_recordList;
    std::array<QString, 4> m_categoryNames;
    CategoryName m_categoryDialog;
    std::array<CEdit, 4> m_categoryFields;
    std::int32_t m_column3Inserted = 0;
    std::int32_t m_column4Inserted = 0;
    std::filesystem::path m_folder;
    // The records of the folder, handed to the record list at the start.
    QFuture<RecordDataReading> m_publishedRecords;
    QFutureWatcher<RecordDataReading> m_publishedRecordsWatcher;
    QUndoStack m_undoStack;
    // The records and captions as Finish last wrote them or as they were read at the start.
    TableContents m_published;
    // db.xml and db.htm of m_folder as this window last read or wrote them; none when it did not.
    std::optional<TableStamp> m_tableStamp;
    // Serves the folder Finish writes to from the first View in Browser until the window closes.
    std::unique_ptr<PageServer> m_pageServer;
};
