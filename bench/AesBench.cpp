// AES-256-CBC throughput of our cipher against OpenSSL's, both without AES-NI: encrypts a
// 64 MiB buffer (best of five) and runs
//   OPENSSL_ia32cap="~0x200000200000000" openssl speed -evp aes-256-cbc -bytes 16384 -seconds 3
// (the mask clears the AES-NI and carry-less multiply bits, so OpenSSL takes its best code
// without them), then prints both rates and the ratio (ours / openssl; above 1 is faster).
//
//   bench_aes

#include "bench/BenchTree.h"
#include "services/CryptSvc/AES.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The rate in MB/s from openssl speed's last line ("AES-256-CBC  219909.69k"), or 0.
double OpensslRate()
{
    FILE* p = popen("OPENSSL_ia32cap=\"~0x200000200000000\" openssl speed -evp aes-256-cbc "
                    "-bytes 16384 -seconds 3 2>/dev/null",
        "r");
    if (!p)
        return 0;
    char line[512];
    double rate = 0;
    while (std::fgets(line, sizeof line, p)) {
        double k = 0;
        if (std::sscanf(line, "AES-256-CBC %lfk", &k) == 1
            || std::sscanf(line, "aes-256-cbc %lfk", &k) == 1)
            rate = k / 1000.0;
    }
    pclose(p);
    return rate;
}

} // namespace

int main()
{
    constexpr size_t kBytes = 64u << 20;
    std::vector<unsigned char> in(kBytes), out(kBytes);
    std::mt19937 rng(7);
    for (auto& b : in)
        b = static_cast<unsigned char>(rng());
    unsigned char key[32];
    for (int i = 0; i < 32; ++i)
        key[i] = static_cast<unsigned char>(rng());

    AES aes;
    aes.SetParameters(256, 128);
    aes.StartEncryption(key);
    double seconds = benchtree::BestSeconds(
        [&] {
            aes.Encrypt(in.data(), out.data(), static_cast<unsigned int>(kBytes / 16), AES::CBC);
            return true;
        },
        5);
    double ours = kBytes / seconds / 1e6;
    double theirs = OpensslRate();
    std::printf("AES-256-CBC ours %.1f MB/s", ours);
    if (theirs > 0)
        std::printf("   openssl (no AES-NI) %.1f MB/s   ratio %.2f (ours / openssl)\n", theirs,
            ours / theirs);
    else
        std::printf("   (openssl not found)\n");
    // Keeps the output alive, so the work cannot be dropped.
    return out[kBytes / 2] == 0x5a && out[0] == 0x5a ? 2 : 0;
}
