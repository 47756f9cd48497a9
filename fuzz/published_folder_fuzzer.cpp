// Feeds ReadPublishedFolder any db.xml and db.htm: the input up to its first zero byte is db.xml,
// the rest, when there is a zero byte, db.htm. Every input must either be refused with a reason
// or read; what is read must publish to files that read back the same, and a page that was read
// must be the very page publishing writes again.
//
// Built like the record data fuzzer (scripts/fuzz.sh), with the target published_folder_fuzzer;
// its seeds are in fuzz/published_folder_seeds.

#include "reopen/published_folder.h"

#include "publish/publish.h"
#include "tests/reopen/finish_input.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {})
{
    std::fprintf(stderr, "published folder fuzzer: %s %s\n", what, detail.c_str());
    std::abort();
}

std::filesystem::path MakeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tabloom-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Fail("cannot create a temporary folder");
    return pattern;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void CheckRefusal(const ReadFailure& failure)
{
    const std::string message = DescribeReadFailure(failure);
    if (failure.reason.empty() || message.find(failure.file.string()) == std::string::npos)
        Fail("refused without a reason or a file:", message);
    if (failure.position && (failure.position->line == 0 || failure.position->column == 0))
        Fail("position outside the file:", message);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path folder = MakeFolder();
    static const std::filesystem::path republished = MakeFolder();

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    WriteFile(folder / "db.xml", input.substr(0, split));
    const bool hasPage = split != std::string_view::npos;
    if (hasPage)
        WriteFile(folder / "db.htm", input.substr(split + 1));
    else
        std::filesystem::remove(folder / "db.htm");

    const PublishedFolder read = ReadPublishedFolder(folder);
    if (const auto* failure = std::get_if<ReadFailure>(&read)) {
        CheckRefusal(*failure);
        return 0;
    }
    if (!std::holds_alternative<PublishedRecords>(read))
        Fail("db.xml stands in the folder, yet nothing was read");

    const PublishedRecords& records = std::get<PublishedRecords>(read);
    const PublishResult published = Publish(RecordsOf(records.rows), CaptionsOf(records.captions), republished);
    if (!published.notWritten.empty() || published.outOfMemory)
        Fail("publishing what was read failed:", DescribeNotWritten(published));
    if (hasPage && ReadFile(republished / "db.htm") != input.substr(split + 1))
        Fail("a page was read that publishing does not write again");

    const PublishedFolder again = ReadPublishedFolder(republished);
    const auto* readAgain = std::get_if<PublishedRecords>(&again);
    if (readAgain == nullptr)
        Fail("what was read and published again is refused:",
            std::holds_alternative<ReadFailure>(again) ? DescribeReadFailure(std::get<ReadFailure>(again)) : "");
    if (readAgain->rows != records.rows || readAgain->captions != records.captions)
        Fail("what was read and published again reads back otherwise");
    return 0;
}
