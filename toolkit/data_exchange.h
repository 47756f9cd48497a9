#pragma once

class CDialog;

// One run of a dialog's data exchange, which binds its member controls to their ids.
struct CDataExchange
{
    CDialog& dialog;
};

