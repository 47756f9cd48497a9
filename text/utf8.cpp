/*
 * Decodes one UTF-8 sequence from its lead byte's class and the allowed range of each trailing
 * byte, and encodes a scalar value back into one to four bytes.
 */
#include "text/utf8.h"

Utf8Sequence ReadUtf8Sequence(const unsigned char* next, const unsigned char* end)
{
    const unsigned char lead = *next;
    if (lead < 0x80)
        return {1, lead, true};

    std::size_t trailing = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F; // U+D800 to U+DFFF are surrogates, not characters.
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // Nothing lies beyond U+10FFFF.
    } else {
        // Stray continuation bytes, 0xC0, 0xC1 and leads above 0xF4 cannot start a well-formed
        // sequence and count as one byte each.
        return {1, kReplacementCharacter, false};
    }

    // Keeps the lead's payload bits, 0x1F, 0x0F or 0x07 for one, two or three trailing bytes; C3
    // A9 gives 3 << 6 | 0x29 = 0xE9.
    char32_t codePoint = lead & (0x3F >> trailing);
    for (std::size_t length = 1; length <= trailing; ++length) {
        if (next + length == end || next[length] < low || next[length] > high)
            return {length, kReplacementCharacter, false};
        codePoint = codePoint << 6 | (next[length] & 0x3F);
        // Only the first trailing byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return {trailing + 1, codePoint, true};
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        text += static_cast<char>(0xC0 | codePoint >> 6);
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        text += static_cast<char>(0xE0 | codePoint >> 12);
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // For example, 0x10000 gives F0 90 80 80.
        text += static_cast<char>(0xF0 | codePoint >> 18);
        text += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}
