#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

#include <string_view>

// UTF-8 text, as the program's resources hold it, as a QString.
QString FromUtf8(std::string_view text);

// A string-table entry; a missing id gives an empty string.
QString LoadString(unsigned id);
// The same with its placeholders filled by the arguments in order, each copied in as it is;
// placeholders beyond the last argument stay as they are.
QString LoadString(unsigned id, const QStringList& arguments);

// An icon resource of the program.
QIcon LoadIcon(int id);

// The executable's file name without its extension, the caption of every message box.
QString ApplicationTitle();

// Shows a string-table entry in a modal message box with an OK button and the exclamation icon;
// returns when it is dismissed.
int AfxMessageBox(unsigned stringId);
// The same for a text composed at run time.
int AfxMessageBox(const QString& text);

// Asks a question in a modal message box with one button for each answer, in order; the first is
// the default and the last is what Escape and the close box choose. An "&" in an answer marks its
// access key. Returns the index of the answer chosen.
int AskQuestion(const QString& text, const QStringList& answers);
