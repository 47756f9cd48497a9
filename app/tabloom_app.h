#pragma once

#include "reopen/folder_reading.h"
#include "toolkit/win_app.h"

#include <filesystem>

// The application: it runs the record-entry dialog as its main window and ends with it.
class CTabloomApp : public CWinApp
{
public:
    // The window's Finish writes into folder (empty: the current folder, with no folder named);
    // published, read from that folder, fills the window when it opens.
    explicit CTabloomApp(std::filesystem::path folder = {}, PublishedTableReading published = AlreadyRead({}));

    // Always false: the program has no message loop of its own beyond the dialog's.
    bool InitInstance() override;

private:
    std::filesystem::path m_folder;
    PublishedTableReading m_published;
};
