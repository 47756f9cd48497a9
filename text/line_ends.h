#pragma once

#include <string>
#include <string_view>

// How the published files end their lines: every line feed of a text is written as a carriage
// return and line feed, as a C runtime's text-mode write does, and nothing else changes.

// Copies text to out with every line feed as a carriage return and line feed; gives the end of
// what it wrote, at most twice the text's length.
char* CopyWithCarriageReturns(std::string_view text, char* out);

// text as it stands on disk: every line feed as a carriage return and line feed.
std::string TextOnDisk(std::string_view text);
