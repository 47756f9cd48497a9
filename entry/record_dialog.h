#pragma once

#include "entry/category_dialog.h"
#include "reopen/published_folder.h"

#include "toolkit/dialog.h"
#include "toolkit/edit.h"
#include "toolkit/list_control.h"
#include "publish/publish.h"
#include "serve/page_server.h"

#include <QIcon>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

// The main window: the category names beside four data-entry fields, the record list, and Add,
// Delete, Clear All, Change Category and Finish. It asks for the category names while it
// initialises and ends at once when no first name comes back.
class CTabloomDlg : public CDialog
{
public:
    // Finish writes into folder ("." is the current folder, wherever that is at the time).
    // published, read from that folder before, fills the category dialog's fields and, once its
    // names are taken, the record list.
    explicit CTabloomDlg(std::filesystem::path folder = ".", PublishedRecords published = {});

protected:
    void DoDataExchange(CDataExchange* dataExchange) override;
    bool OnInitDialog() override;
    MessageMap GetMessageMap() const override;

private:
    void OnSysCommand(unsigned id, std::intptr_t parameter);
    void OnAdd();
    void OnDelete();
    void OnChangeCategory();
    void OnClearAll();
    void OnFinish();
    void OnEnterWithoutButton();
    void OnViewInBrowser();
    void OnSavePage();

    std::vector<Record> ReadRecords() const;
    Captions ReadCaptions() const;
    // The folder Finish writes to, as an absolute path.
    QString FolderPath() const;
    void ReportPublishResult(const PublishResult& result);
    void AppendAboutEntry();
    void AppendMenuEntry(unsigned commandId, unsigned textId);
    void ShowOptionalCategory(std::size_t position, std::int32_t& columnInserted);

    QIcon m_icon;
    std::array<CEdit, 4> m_dataFields;
    CListCtrl m_recordList;
    std::array<QString, 4> m_categoryNames;
    CategoryName m_categoryDialog;
    std::array<CEdit, 4> m_categoryFields;
    std::int32_t m_reinitialising = 0;
    std::int32_t m_column3Inserted = 0;
    std::int32_t m_column4Inserted = 0;
    std::filesystem::path m_folder;
    // Handed to the record list at the start, then empty.
    std::vector<ListRow> m_publishedRows;
    // Serves the folder Finish writes to from the first View in Browser until the window closes.
    std::unique_ptr<PageServer> m_pageServer;
};
