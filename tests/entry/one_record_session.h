#pragma once

#include "entry/record_dialog.h"
#include "tests/entry/record_session.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <functional>

inline const Row kFish = {"Fish", "Dock Street", "", ""};

// A session under the names Dish and Street with one record, kFish; steps act before the list is
// read into shown and the window closed.
class OneRecordSession : public testing::Test
{
protected:
    void Run(const std::function<void(QWidget*)>& steps)
    {
        RunRecordSession(driver, dialog, {"Dish", "Street", "", ""}, [&](QWidget* window) {
            AddRecord(window, kFish);
            steps(window);
            shown = ReadRecordDialog(window);
        });
    }

    CTabloomDlg dialog;
    ModalDriver driver;
    RecordDialogState shown;
};
