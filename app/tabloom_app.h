#pragma once

#include "reopen/published_folder.h"
#include "toolkit/win_app.h"

#include <filesystem>

// The application: it runs the record-entry dialog as its main window and ends with it.
class CTabloomApp : public CWinApp
{
public:
    // The window's Finish writes into folder (empty: the current folder, with no folder named);
    // published, read from that folder before, fills the window when it opens.
    explicit CTabloomApp(std::filesystem::path folder = {}, PublishedRecords published = {});

    // Always false: the program has no message loop of its own beyond the dialog's.
    bool InitInstance() override;

private:
    std::filesystem::path m_folder;
    PublishedRecords m_published;
};
