// Builds a help file from its text source: each line becomes one record of 80 bytes, padded with
// blanks, with no line ends. Used by add_help_file() in help/CMakeLists.txt.
//
//     make_help_file SOURCE.txt OUTPUT.OVL
//
// The records are shown byte for byte in code page 437, so the source must be plain printable
// ASCII: a tab or a UTF-8 character would reach the screen as stray glyphs. Any bad line fails
// the build, and no output is written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

constexpr std::size_t kRecordLength = 80;

// Why `line` cannot be a help record; empty when it can.
std::string problem(const std::string& line) {
    if (line.size() > kRecordLength)
        return "line is " + std::to_string(line.size()) +
               " characters long; a help record holds "
               "at most 80";
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 32 || byte > 126)
            return "column " + std::to_string(i + 1) + " holds byte " + std::to_string(byte) +
                   "; help sources are printable ASCII (blanks, not tabs)";
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_help_file SOURCE.txt OUTPUT.OVL\n";
        return 2;
    }
    const std::string source = argv[1];
    const std::string output = argv[2];

    std::ifstream in(source, std::ios::binary);
    if (!in) {
        std::cerr << source << ": cannot be read\n";
        return 1;
    }
    std::string records;
    std::string line;
    bool valid = true;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a source saved with CRLF
        if (const std::string why = problem(line); !why.empty()) {
            std::cerr << source << ":" << number << ": error: " << why << "\n";
            valid = false;
            continue;
        }
        line.resize(kRecordLength, ' ');
        records += line;
    }
    if (in.bad()) {
        std::cerr << source << ": read error\n";
        return 1;
    }
    if (!valid) return 1;

    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(records.data(), static_cast<std::streamsize>(records.size()));
    out.close();
    if (!out) {
        std::cerr << output << ": cannot be written\n";
        std::remove(output.c_str());  // a partial file must not pass as up to date
        return 1;
    }
    return 0;
}
