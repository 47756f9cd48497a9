/*
 * Walks one piece of text, counting lines and characters into the caller's position so that pieces
 * checked one after another share a single running position, and stops at the first NUL byte or
 * ill-formed UTF-8 sequence.
 */
#include "text/text_check.h"

#include "text/utf8.h"

TextCheck CheckText(std::string_view text, TextPosition& position, bool more)
{
    const auto* const start = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = start + text.size();
    const auto* next = start;
    while (next != end) {
        const unsigned char byte = *next;
        if (byte == 0)
            return {static_cast<std::size_t>(next - start), TextFault {position, 0}};
        if (byte == '\n') {
            // A line feed takes no column; the next character is column 1.
            ++position.line;
            position.column = 1;
            ++next;
            continue;
        }
        if (byte >= 0x80) {
            const Utf8Sequence sequence = ReadUtf8Sequence(next, end);
            if (!sequence.wellFormed) {
                // A sequence that stopped at the end of the piece may be finished by the next one.
                if (more && next + sequence.length == end)
                    break;
                return {static_cast<std::size_t>(next - start), TextFault {position, byte}};
            }
            next += sequence.length;
        } else {
            ++next;
        }
        ++position.column;
    }
    return {static_cast<std::size_t>(next - start), std::nullopt};
}
