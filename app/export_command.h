#pragma once

struct StartOptions;

// tabloom --export-page FILE [FOLDER]: saves the page published in FOLDER as one file that works
// in today's browsers. Needs no display. What went wrong goes to standard error. Returns the
// process's exit status: 0 when the page was saved, 1 when not.
int RunExportPage(const StartOptions& options);
