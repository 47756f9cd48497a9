#pragma once

#include <QString>

// Says on standard error, after the program's name, why a start cannot go on.
void PrintStartError(const QString& message);

// Whether the folder named on the command line exists and is a folder; if not, says why.
bool CheckFolderArgument(const QString& folder);

// Whether the folder exists and holds a published page; if not, says why.
bool CheckPublishedFolder(const QString& folder);
