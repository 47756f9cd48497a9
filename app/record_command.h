#pragma once

struct StartOptions;

// tabloom, tabloom FOLDER and tabloom --choose-folder: the record-entry window, on the current
// folder or on one named or chosen. A FOLDER that is no folder is refused on standard error
// before the application object exists, so before any window. Returns the process's exit status.
int RunRecordDialog(int argc, char* argv[], const StartOptions& options);

// The same once the application object exists: asks for the folder when told to (Cancel ends
// with 0), reads what was published there and runs the window on it. A published folder that
// cannot be read is named with the reason in a message box and on standard error, and ends
// with 1 before the window opens, so that no Finish can overwrite records that were not read.
int RunRecordDialog(const StartOptions& options);
