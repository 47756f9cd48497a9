/*
 * Writes text with each line feed widened to a carriage return and line feed, and nothing else
 * changed.
 */
#include "text/line_ends.h"

#include <cstring>

char* CopyWithCarriageReturns(std::string_view text, char* out)
{
    const char* next = text.data();
    const char* const end = next + text.size();
    while (const auto* lineFeed = static_cast<const char*>(std::memchr(next, '\n', static_cast<std::size_t>(end - next)))) {
        const auto length = static_cast<std::size_t>(lineFeed - next);
        std::memcpy(out, next, length);
        out += length;
        *out++ = '\r';
        *out++ = '\n';
        next = lineFeed + 1;
    }
    std::memcpy(out, next, static_cast<std::size_t>(end - next));
    return out + (end - next);
}

std::string TextOnDisk(std::string_view text)
{
    // Each byte grows to at most two, so twice the length always holds the result; "a\nb" fills 4
    // of 6 bytes and the resize drops the rest.
    std::string bytes(2 * text.size(), '\0');
    bytes.resize(static_cast<std::size_t>(CopyWithCarriageReturns(text, bytes.data()) - bytes.data()));
    return bytes;
}
