#pragma once

// The application object: start-up runs InitInstance, and the program ends when it returns.
class CWinApp
{
public:
    virtual ~CWinApp() = default;

    virtual bool InitInstance();
    virtual int ExitInstance();
};
