#pragma once

struct StartOptions;

// tabloom --publish FILE [FOLDER]: publishes the table in a CSV or tab-separated file, whose
// first row gives the category names, as the eight files in FOLDER. Needs no display and says
// nothing when it succeeds. A file that cannot be read as a table is named on standard error with
// the line, the column and the reason, and nothing is written. Returns the process's exit status:
// 0 when the eight files were written, 1 when not.
int RunPublishTable(const StartOptions& options);

// tabloom --export-csv FILE [FOLDER]: saves the records of the table published in FOLDER as a CSV
// file, the category names first. Needs no display. Returns 0 when the file was saved, 1 when not.
int RunExportCsv(const StartOptions& options);
