#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Where in a text a byte stands: line and column, both counted from 1. Columns count characters,
// so every byte but the continuation bytes of UTF-8.
struct TextPosition
{
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};

// The first byte that keeps a text from being well-formed UTF-8 without NUL bytes, and where it
// stands. byte is 0 for a NUL byte.
struct TextFault
{
    TextPosition position;
    unsigned char byte;
};

struct TextCheck
{
    std::size_t checked; // bytes stepped over; less than the text when a character is cut at its end
    std::optional<TextFault> fault;
};

// Steps position over text. When more follows, a character cut at the end of text is left
// unchecked, for the caller to check again at the start of the next piece; otherwise it is a fault.
TextCheck CheckText(std::string_view text, TextPosition& position, bool more);
