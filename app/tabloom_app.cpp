/*
 * Runs the record-entry dialog modally on the stored folder and published reading; the application
 * ends once the dialog closes.
 */
#include "tabloom_app.h"

#include "entry/record_dialog.h"

CTabloomApp::CTabloomApp(std::filesystem::path folder, PublishedTableReading published)
    : m_folder(std::move(folder))
    , m_published(std::move(published))
{
}

bool CTabloomApp::InitInstance()
{
    CWinApp::InitInstance();
    CTabloomDlg dialog(m_folder, std::move(m_published));
    dialog.DoModal();
    return false;
}
