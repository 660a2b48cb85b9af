// The cost of encrypting and decrypting: the key derivation alone (a tiny text) and a large
// text, under both algorithms.
//   cipher_bench [MB]    (10 by default)
#include "platform/media/cipher.h"
#include "support/bench_common.h"

#include <cstdio>
#include <cstdlib>

using namespace bench;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
    const int mb = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string large = chineseText(std::size_t(mb) << 20);
    for (const int algorithm : {platform::cipher::kDes, platform::cipher::kRc4}) {
        const char* name = algorithm == platform::cipher::kDes ? "DES" : "RC4";
        std::vector<double> tiny;
        for (int i = 0; i < 5; ++i) {
            const auto start = Clock::now();
            platform::cipher::encryptData("x", "password", algorithm);
            tiny.push_back(secondsSince(start));
        }
        auto start = Clock::now();
        const std::string encrypted = platform::cipher::encryptData(large, "password", algorithm);
        const double encrypt = secondsSince(start);
        start = Clock::now();
        const bool same = platform::cipher::decryptData(encrypted, "password", algorithm) == large;
        const double decrypt = secondsSince(start);
        std::printf("%s: key derivation %.3f s (median of 5); %d MB encrypt %.2f s, decrypt %.2f s%s\n", name,
                    median(tiny), mb, encrypt, decrypt, same ? "" : " MISMATCH");
    }
    return 0;
}
