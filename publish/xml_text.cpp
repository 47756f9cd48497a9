#include "publish/xml_text.h"

#include "text/utf8.h"

#include <array>
#include <cstdint>

namespace {

constexpr std::string_view kReplacementBytes = "\xEF\xBF\xBD";

// Bytes that stand for themselves in character data.
constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain {};
    for (int byte = 0x20; byte < 0x80; ++byte)
        plain[byte] = true;
    plain['\t'] = plain['\n'] = true;
    plain['&'] = plain['<'] = plain['>'] = false;
    return plain;
}();

struct Sequence
{
    std::size_t length;
    bool valid;
};

// The UTF-8 sequence that starts at next: its length when it is well formed and an XML character,
// otherwise the length of its maximal ill-formed subpart, which is replaced as a whole.
Sequence ReadSequence(const std::uint8_t* next, const std::uint8_t* end)
{
    const Utf8Sequence sequence = ReadUtf8Sequence(next, end);
    // U+FFFE and U+FFFF are well-formed UTF-8 but no XML character.
    const bool xmlCharacter = sequence.codePoint != 0xFFFE && sequence.codePoint != 0xFFFF;
    return {sequence.length, sequence.wellFormed && xmlCharacter};
}

} // namespace

// Runs of bytes that stand for themselves are appended whole; each byte or sequence that does not
// is appended as its replacement.
void AppendXmlText(std::string& text, std::string_view cell)
{
    const auto* next = reinterpret_cast<const std::uint8_t*>(cell.data());
    const auto* const end = next + cell.size();
    while (next != end) {
        const auto* const runStart = next;
        Sequence sequence {0, true};
        while (next != end) {
            if (kPlainBytes[*next]) {
                ++next;
                continue;
            }
            if (*next < 0x80)
                break;
            sequence = ReadSequence(next, end);
            if (!sequence.valid)
                break;
            next += sequence.length;
        }
        if (next != runStart)
            text.append(reinterpret_cast<const char*>(runStart), static_cast<std::size_t>(next - runStart));
        if (next == end)
            return;

        switch (*next) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        case '\r':
            text += "&#13;";
            break;
        default:
            text += kReplacementBytes;
            if (*next >= 0x80) {
                next += sequence.length;
                continue;
            }
        }
        ++next;
    }
}
