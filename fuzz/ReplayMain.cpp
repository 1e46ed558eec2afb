// Runs each file named on the command line through the fuzz entry point once: the way the fuzz target
// is built where the compiler has no libFuzzer (GCC), to replay a corpus or a crash under the sanitizers.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot be read\n", argv[i]);
            status = 2;
            continue;
        }
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A block of exactly the input's size, so that a read past its end shows under AddressSanitizer.
        const auto block = std::make_unique<uint8_t[]>(input.size());
        std::memcpy(block.get(), input.data(), input.size());
        LLVMFuzzerTestOneInput(block.get(), input.size());
        std::printf("%s: %zu bytes, ok\n", argv[i], input.size());
    }
    return status;
}
