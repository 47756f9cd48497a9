#pragma once

#include <QString>

// The Documents folder of the user's XDG folders, or home where there is none.
QString DocumentsFolder();

// Asks for the folder a table is to be written to, starting at start. A folder that holds other
// files than the table's own is taken only when the person says to write beside them. Gives the
// folder, or an empty text after Cancel.
QString ChooseTableFolder(const QString& caption, const QString& start);
