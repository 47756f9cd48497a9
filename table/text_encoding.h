#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The encodings a table file is read in. UTF-16 takes its byte order from its byte-order mark,
// and is little-endian without one, as Windows writes "Unicode text".
enum class TextEncoding
{
    Utf8,
    Windows1252,
    Iso8859_15,
    Utf16,
};

// The encoding's name as people and the command line give it: "UTF-8", "Windows-1252",
// "ISO-8859-15", "UTF-16".
std::string_view EncodingName(TextEncoding encoding);

// The encoding a name stands for, in any case of letters; nothing for another name.
std::optional<TextEncoding> EncodingNamed(std::string_view name);

// A byte-order mark decides; without one, bytes that are valid UTF-8 are UTF-8 and anything else
// is Windows-1252, what spreadsheets on Western Windows write as "CSV".
TextEncoding GuessEncoding(std::string_view bytes);

// Where the first byte that is not well-formed UTF-8 stands, or nothing when all are.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view bytes);

// Text in UTF-8: a view of the bytes themselves when they were UTF-8 already, else a decoded copy.
class Utf8Text
{
public:
    static Utf8Text Borrowed(std::string_view text);
    static Utf8Text Decoded(std::string text);

    std::string_view Text() const { return m_borrowed ? m_view : std::string_view(m_decoded); }

private:
    bool m_borrowed = false;
    std::string_view m_view;
    std::string m_decoded;
};

// Bytes that cannot be read in the encoding: the text decoded before them, which places them in
// the text, and why, in words for the person.
struct DecodingFailure
{
    std::string decodedBefore;
    std::string reason;
};

// bytes decoded into UTF-8, without the byte-order mark of their encoding. Windows-1252's five
// undefined bytes become the C1 controls of the same number, as Windows decodes them; UTF-8 and
// UTF-16 that are not well-formed are refused.
std::variant<Utf8Text, DecodingFailure> DecodeText(std::string_view bytes, TextEncoding encoding);
