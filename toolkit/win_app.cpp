/*
 * Default behaviour of the application object: start-up succeeds and the exit code is 0.
 */
#include "win_app.h"

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    return 0;
}
