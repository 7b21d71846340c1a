// Runs a fuzz target without a fuzzing engine: the files given, or a fixed, seeded set of generated inputs
// (random bytes, and valid lines with bytes changed, cut short or lengthened).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// The libFuzzer entry point; its return value is ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

const std::string g_seeds[] = {
    "Pexu 2 0000060 Tvx1 ! REG1 0000A1F3,15.03.24,08:05:09,01,02.",
    "Pexu 1 0000060 Tvx1 7 REG0   12 XYZ,31.12.99,23:59:59,99,00.",
    "Pexu 1 0000022 Tvx1 ! rSTR 0000 OK",
    "Pexu 1 0000022 Tvx1 ! rSTR 0000 5",
};

void run(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

// One input in four is 0 to 129 random bytes. The rest take a seed and apply 0 to 5 edits:
// overwrite a byte, write a NUL, cut, insert a byte, or overwrite with one of the 19 listed
// characters.
std::string generate(std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::string input;
    if (pick(4) == 0) {
        input.resize(size_t(pick(130)));
        for (char& c : input)
            c = char(byte(random));
        return input;
    }
    input = g_seeds[size_t(pick(int(std::size(g_seeds))))];
    for (int n = pick(6); n > 0; --n) {
        // The position may equal the length, so overwrites check it; an insert there appends and a
        // cut there changes nothing.
        const size_t at = size_t(pick(int(input.size()) + 1));
        switch (pick(5)) {
        case 0:
            if (at < input.size())
                input[at] = char(byte(random));
            break;
        case 1:
            if (at < input.size())
                input[at] = '\0';
            break;
        case 2:
            input.resize(at);
            break;
        case 3:
            input.insert(at, 1, char(byte(random)));
            break;
        default:
            if (at < input.size())
                input[at] = " ,.:0123456789AFaf!"[pick(19)];
            break;
        }
        if (input.empty())
            break;
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> files;
    long count = 100000;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // "--runs=N" sets how many generated inputs run; strtol gives 0 for a non-number, so none
        // run.
        if (argument.rfind("--runs=", 0) == 0)
            count = std::strtol(argument.c_str() + 7, nullptr, 10);
        else
            files.push_back(argument);
    }
    // Given files replace the generated set entirely, each read whole in binary.
    if (!files.empty()) {
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            run(std::string(std::istreambuf_iterator<char>(in), {}));
        }
        std::printf("%zu files run\n", files.size());
        return 0;
    }
    // Every prefix of each seed, from empty to whole, then the seed plus one 'X'; at length
    // size+1, substr returns the whole seed.
    for (const std::string& seed : g_seeds) {
        for (size_t length = 0; length <= seed.size() + 1; ++length)
            run(seed.substr(0, length) + std::string(length > seed.size() ? 1 : 0, 'X'));
    }
    // The fixed seed makes the generated inputs the same on every run.
    std::mt19937 random(20240315);
    for (long i = 0; i < count; ++i)
        run(generate(random));
    std::printf("%ld generated inputs run\n", count);
    return 0;
}
