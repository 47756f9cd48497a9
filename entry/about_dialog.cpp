/*
 * Builds the About box from the dialog resource IDD_ABOUTBOX.
 */
#include "about_dialog.h"

#include "res/resource.h"

CAboutDlg::CAboutDlg()
    : CDialog(IDD_ABOUTBOX)
{
}
