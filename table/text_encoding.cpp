/*
 * Turns a table file's bytes into UTF-8 text. GuessEncoding picks an encoding from a byte-order
 * mark, or from whether the bytes are well-formed UTF-8. DecodeText then either returns a view of
 * UTF-8 bytes with their mark removed, or decodes other encodings through iconv into a new string.
 * A failure carries the text decoded before the bad byte and a reason loaded from resources with
 * the encoding's name filled in. EncodingName and EncodingNamed map both ways through one table of
 * four entries.
 */
#include "table/text_encoding.h"

#include "res/resource.h"
#include "res/strings.h"
#include "text/template_fill.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include <iconv.h>

namespace {

struct EncodingEntry
{
    TextEncoding encoding;
    std::string_view name;
};

// Each TextEncoding value needs an entry here, because EncodingName dereferences the found entry
// without checking for end.
constexpr std::array<EncodingEntry, 4> kEncodings {{
    {TextEncoding::Utf8, "UTF-8"},
    {TextEncoding::Windows1252, "Windows-1252"},
    {TextEncoding::Iso8859_15, "ISO-8859-15"},
    {TextEncoding::Utf16, "UTF-16"},
}};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// The ranges comparison also requires equal lengths, and only ASCII A to Z are lowered, so "utf-8"
// matches "UTF-8" but other letters must match exactly.
bool SameLetters(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right, [](char a, char b) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(a) == lower(b);
    });
}

std::string Reason(unsigned id, std::initializer_list<std::string_view> arguments)
{
    return FillTemplate(res::LoadResourceString(id), arguments);
}

using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, decltype([](iconv_t handle) { iconv_close(handle); })>;

// Decodes with iconv. Single-byte encodings take at most three bytes of UTF-8 a byte, UTF-16 at
// most three for two, so the output is sized once.
std::variant<Utf8Text, DecodingFailure> Iconv(std::string_view bytes, const char* from, TextEncoding encoding)
{
    const IconvHandle handle(iconv_open("UTF-8", from));
    std::string decoded(3 * bytes.size() + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* out = decoded.data();
    std::size_t outLeft = decoded.size();
    // On an error iconv returns -1 and leaves in at the offending byte, so the loop can step past
    // a handled byte and call again.
    while (iconv(handle.get(), &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
        const auto byte = static_cast<unsigned char>(*in);
        if (encoding == TextEncoding::Windows1252 && errno == EILSEQ) {
            // The bytes Windows-1252 leaves undefined stand for the C1 control of their number.
            *out++ = static_cast<char>(0xC2);
            *out++ = static_cast<char>(byte);
            outLeft -= 2;
            ++in;
            --inLeft;
            continue;
        }
        // Any other error ends decoding: the buffer is cut to what was written, which is the text
        // before the failing byte.
        decoded.resize(static_cast<std::size_t>(out - decoded.data()));
        return DecodingFailure {std::move(decoded), Reason(IDS_TABLE_NOT_ENCODING, {EncodingName(encoding)})};
    }
    // Shrinks the oversized buffer to the bytes actually written.
    decoded.resize(static_cast<std::size_t>(out - decoded.data()));
    return Utf8Text::Decoded(std::move(decoded));
}

} // namespace

std::string_view EncodingName(TextEncoding encoding)
{
    return std::ranges::find(kEncodings, encoding, &EncodingEntry::encoding)->name;
}

std::optional<TextEncoding> EncodingNamed(std::string_view name)
{
    const auto* entry = std::ranges::find_if(kEncodings, [name](const EncodingEntry& candidate) { return SameLetters(candidate.name, name); });
    if (entry == kEncodings.end())
        return std::nullopt;
    return entry->encoding;
}

std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes)
{
    const auto* const start = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = start + bytes.size();
    for (const auto* next = start; next != end;) {
        // Tables are mostly ASCII: eight bytes at a time while none has its high bit set.
        std::uint64_t eight = 0;
        // memcpy reads the eight bytes without an unaligned load, and the mask tests the high bit
        // of each; fewer than eight remaining bytes go one at a time.
        if (end - next >= 8 && (std::memcpy(&eight, next, 8), (eight & 0x8080808080808080) == 0)) {
            next += 8;
            continue;
        }
        if (*next < 0x80) {
            ++next;
            continue;
        }
        const Utf8Sequence sequence = ReadUtf8Sequence(next, end);
        if (!sequence.wellFormed)
            return static_cast<std::size_t>(next - start);
        next += sequence.length;
    }
    return std::nullopt;
}

TextEncoding GuessEncoding(std::string_view bytes)
{
    if (bytes.starts_with(kUtf8Mark))
        return TextEncoding::Utf8;
    if (bytes.starts_with(kUtf16LittleEndianMark) || bytes.starts_with(kUtf16BigEndianMark))
        return TextEncoding::Utf16;
    // Empty bytes count as valid UTF-8. ISO-8859-15 is never guessed and must be given.
    return FirstInvalidUtf8(bytes) ? TextEncoding::Windows1252 : TextEncoding::Utf8;
}

Utf8Text Utf8Text::Borrowed(std::string_view text)
{
    Utf8Text result;
    // The view points into the caller's bytes, which must outlive this Utf8Text.
    result.m_borrowed = true;
    result.m_view = text;
    return result;
}

Utf8Text Utf8Text::Decoded(std::string text)
{
    Utf8Text result;
    result.m_decoded = std::move(text);
    return result;
}

std::variant<Utf8Text, DecodingFailure> DecodeText(std::string_view bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        // The mark is removed before validating, so the failure's text and the borrowed view both
        // start after it.
        if (bytes.starts_with(kUtf8Mark))
            bytes.remove_prefix(kUtf8Mark.size());
        if (const auto invalid = FirstInvalidUtf8(bytes))
            return DecodingFailure {std::string(bytes.substr(0, *invalid)), Reason(IDS_TABLE_NOT_ENCODING, {EncodingName(encoding)})};
        return Utf8Text::Borrowed(bytes);
    case TextEncoding::Windows1252:
        return Iconv(bytes, "WINDOWS-1252", encoding);
    case TextEncoding::Iso8859_15:
        return Iconv(bytes, "ISO-8859-15", encoding);
    case TextEncoding::Utf16:
        break;
    }
    // Without a mark the bytes are read as little-endian. Both marks are two bytes long, so one
    // size removes either.
    const bool bigEndian = bytes.starts_with(kUtf16BigEndianMark);
    if (bigEndian || bytes.starts_with(kUtf16LittleEndianMark))
        bytes.remove_prefix(kUtf16LittleEndianMark.size());
    return Iconv(bytes, bigEndian ? "UTF-16BE" : "UTF-16LE", encoding);
}
