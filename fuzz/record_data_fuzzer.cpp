// Feeds BuildRecordData rows of arbitrary bytes and checks that db.xml, as written to disk, is
// well-formed XML that gives back every cell: exactly, where the cell is UTF-8 made of XML
// characters, and otherwise with each maximal ill-formed UTF-8 subsequence and each character
// XML cannot carry replaced by U+FFFD. The expected cells come from a decoder of its own, written
// after the WHATWG Encoding Standard's UTF-8 decoder.

#include "publish/record_data.h"
#include "publish/text_file.h"

#include <QXmlStreamReader>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// One U+FFFD is expected for each maximal ill-formed subsequence and for each character XML cannot
// carry.
constexpr char32_t kReplacement = 0xFFFD;

// XML 1.0's Char production: tab, line feed, carriage return and every scalar value from U+0020 up
// except the surrogates, U+FFFE and U+FFFF.
bool IsXmlCharacter(char32_t character)
{
    return character == 0x9 || character == 0xA || character == 0xD || (character >= 0x20 && character <= 0xD7FF)
           || (character >= 0xE000 && character <= 0xFFFD) || (character >= 0x10000 && character <= 0x10FFFF);
}

// Decodes cell a byte at a time. needed counts the continuation bytes the lead byte calls for,
// seen counts those already taken, and lower and upper bound the next one. For example E0 80 gives
// two U+FFFD: after E0 the next byte must be A0 or more, so 80 ends the subsequence with one
// U+FFFD, is read again as a lead byte, and as a lone continuation byte gives another.
std::u32string ExpectedCharacters(const std::string& cell)
{
    std::u32string characters;
    auto add = [&characters](char32_t character) {
        characters += IsXmlCharacter(character) ? character : kReplacement;
    };
    char32_t codePoint = 0;
    int needed = 0;
    int seen = 0;
    unsigned lower = 0x80;
    unsigned upper = 0xBF;
    for (std::size_t index = 0; index < cell.size(); ++index) {
        const unsigned byte = static_cast<unsigned char>(cell[index]);
        if (needed == 0) {
            if (byte <= 0x7F) {
                add(byte);
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                codePoint = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                // E0 requires A0 or more next, ruling out overlong three-byte forms; ED requires
                // 9F or less, ruling out the surrogates.
                if (byte == 0xE0)
                    lower = 0xA0;
                if (byte == 0xED)
                    upper = 0x9F;
                needed = 2;
                codePoint = byte & 0xF;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                // F0 requires 90 or more next, against overlong four-byte forms; F4 requires 8F or
                // less, keeping the value at most U+10FFFF.
                if (byte == 0xF0)
                    lower = 0x90;
                if (byte == 0xF4)
                    upper = 0x8F;
                needed = 3;
                codePoint = byte & 0x7;
            } else {
                // C0, C1, F5 to FF and a continuation byte with no lead byte each give one U+FFFD.
                add(kReplacement);
            }
            continue;
        }
        // The bytes taken so far give a single U+FFFD, and this byte is not consumed.
        if (byte < lower || byte > upper) {
            codePoint = 0;
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            add(kReplacement);
            --index; // the byte starts afresh
            continue;
        }
        lower = 0x80;
        upper = 0xBF;
        codePoint = (codePoint << 6) | (byte & 0x3F);
        // For C3 A9, codePoint is 3 after the lead byte and (3 << 6) | 0x29 = 0xE9 after the
        // second byte.
        if (++seen == needed) {
            add(codePoint);
            codePoint = 0;
            needed = seen = 0;
        }
    }
    // A cell that ends inside a sequence gives one U+FFFD for its unfinished bytes.
    if (needed != 0)
        add(kReplacement);
    return characters;
}

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "record data fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

// Returns the cells in record order, four per record, aborting through Fail on any departure: no
// UTF-8 declaration, no db root, an element other than dbparent, or fields other than fld1 to
// fld4.
std::vector<std::u32string> ReadCells(const std::string& bytes, std::size_t rowCount)
{
    // fromRawData wraps bytes without copying, so the caller's string must outlive reader.
    QXmlStreamReader reader(QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())));
    std::vector<std::u32string> cells;
    if (reader.readNext() != QXmlStreamReader::StartDocument || reader.documentEncoding() != u"UTF-8")
        Fail("no UTF-8 declaration");
    if (!reader.readNextStartElement() || reader.name() != u"db")
        Fail("no db root element", reader.errorString().toStdString());
    while (reader.readNextStartElement()) {
        if (reader.name() != u"dbparent")
            Fail("unexpected element", reader.name().toString().toStdString());
        for (int field = 1; field <= 4; ++field) {
            if (!reader.readNextStartElement() || reader.name() != QString("fld%1").arg(field))
                Fail("field element missing", reader.errorString().toStdString());
            const QList<uint> characters = reader.readElementText().toUcs4();
            cells.emplace_back(characters.begin(), characters.end());
        }
        if (reader.readNextStartElement())
            Fail("extra element in a record");
    }
    // Reading on to the end surfaces errors after the last record, such as an unclosed root, in
    // hasError.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        Fail("not well-formed:", reader.errorString().toStdString());
    if (cells.size() != 4 * rowCount)
        Fail("records lost");
    return cells;
}

} // namespace

// Up to four rows; each cell is a string of random length taken from the input, empty once the
// data runs out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider provider(data, size);
    std::vector<Record> rows(provider.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (auto& row : rows)
        for (auto& cell : row)
            cell = provider.ConsumeRandomLengthString(size);

    // The check runs on the bytes as they would stand in the file, not on the built text.
    const auto cells = ReadCells(TextOnDisk(BuildRecordData(rows)), rows.size());
    for (std::size_t index = 0; index < cells.size(); ++index)
        if (cells[index] != ExpectedCharacters(rows[index / 4][index % 4]))
            Fail("cell not read back", rows[index / 4][index % 4]);
    return 0;
}
