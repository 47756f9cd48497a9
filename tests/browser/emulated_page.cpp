// Gives the browser tests what the program's server gives a browser, through the same code, for
// pages that are no published folder: the emulation's element inserted into a page, and the
// emulation's script as compiled into the program.
//
// Usage: emulated_page page < PAGE > PAGE-WITH-EMULATION
//        emulated_page script > legacy-emulation.js
#include "serve/emulated_page.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

constexpr int kUsageError = 2;

void Write(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "script") == 0) {
        Write(EmulationScript());
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "page") == 0) {
        const std::string page {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
        Write(InsertEmulationElement(QByteArray::fromStdString(page)));
        return 0;
    }
    std::cerr << "usage: emulated_page page < PAGE | emulated_page script\n";
    return kUsageError;
}
