#pragma once

struct StartOptions;

// tabloom --view: serves the page published in a folder to this computer and opens it in the
// default browser, until SIGINT or SIGTERM. The page's address is the first line of standard
// output; what went wrong goes to standard error. Returns the process's exit status: 0 after
// a stop signal, 1 when nothing could be served.
int RunView(int argc, char* argv[], const StartOptions& options);
