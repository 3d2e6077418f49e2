// Encrypting a file through the encryption service against `openssl enc -aes-256-cbc`, a whole
// process against a whole process, with and without AES-NI:
//   ours:    bench_aes --encrypt IN OUT KEY [--table]: starts the core and enciphers IN into OUT
//            from file to file (CRYPTSVC_AES_ENCRYPT_FILE, which writes a temporary file, syncs
//            it and renames it);
//   openssl: openssl enc -aes-256-cbc -K KEY -iv 0 -in IN -out OUT as a user types it, and the
//            same followed by `sync OUT`, so that its file is on the disk as ours is. Both are
//            printed: the first is what a user compares with, the second the same work.
// Without AES-NI both run their table or vector-permute code: ours with --table, OpenSSL with
// OPENSSL_ia32cap clearing its AES-NI and carry-less multiply bits. The runs are interleaved and
// the best of each is kept; all outputs must be equal, and our decryption (bench_aes --decrypt,
// CRYPTSVC_AES_DECRYPT_FILE) must give the input back. Each size's last line shows the peak
// memory (resident set) of our processes beside the file's size: it must not grow with the file.
//
//   bench_aes [work folder]

#include "bench/BenchTree.h"
#include "fwkc/object/Ref.h"
#include "fwkc/sdk/GlobalPtrs.h"
#include "fwkc/sdk/IArray.h"
#include "fwkc/sdk/ICryptSvc.h"
#include "fwkc/sdk/ISystem.h"
#include "services/CryptSvc/AES.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* kNoAesNi = "OPENSSL_ia32cap=\"~0x200000200000000\" ";

std::wstring Wide(const std::string& s)
{
    return std::wstring(s.begin(), s.end());
}

// The child side: one encryption or decryption through the service, 0 on success.
int RunChild(const std::string& mode, const std::string& in, const std::string& out,
    const std::string& keyHex, bool table)
{
    if (table)
        AES::SetHardwareAllowed(false);
    GetGPAdr();
    InitGPPtrs();
    char arg0[] = "bench_aes";
    char* args[] = { arg0, nullptr };
    if (InitConApp(1, args) != 0)
        return 3;
    IMObject* svc = InitCryptSvc();
    Ref<IArray> key(MakeArray(1, 32, 1));
    key->Msg(ARY_ADD_COUNT, MsgParam(32));
    auto* k = reinterpret_cast<unsigned char*>(key->Msg(ARY_DATA_PTR, nullptr));
    for (int i = 0; i < 32; ++i)
        k[i] = static_cast<unsigned char>(std::stoul(keyHex.substr(2 * i, 2), nullptr, 16));
    std::wstring inName = Wide(in), outName = Wide(out);
    MSGS_CryptFiles files { key.get(), inName.c_str(), outName.c_str() };
    bool ok = svc->Msg(mode == "--encrypt" ? CRYPTSVC_AES_ENCRYPT_FILE : CRYPTSVC_AES_DECRYPT_FILE,
                  &files)
        == 1;
    GPSend(GP_SYSTEM, SYSTEM_SHUTDOWN);
    return ok ? 0 : 1;
}

struct Run {
    double seconds = 1e300; // the best so far
    long peakKiB = 0; // the largest so far
    bool failed = false;

    void Add(const Run& r)
    {
        failed = failed || r.failed;
        seconds = std::min(seconds, r.seconds);
        peakKiB = std::max(peakKiB, r.peakKiB);
    }
};

// Runs a shell command as a child process: its wall time and peak resident set.
Run Timed(const std::string& command, const char* self = nullptr,
    const std::vector<std::string>& childArgs = {})
{
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        if (self) {
            std::vector<char*> argv { const_cast<char*>(self) };
            for (const std::string& a : childArgs)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(self, argv.data());
        } else {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    int status = 0;
    struct rusage usage { };
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)
        || WEXITSTATUS(status) != 0)
        return { 0, 0, true };
    std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    return { d.count(), usage.ru_maxrss, false };
}

void WriteNoise(const fs::path& path, size_t bytes, std::mt19937& rng)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::vector<uint32_t> chunk(1 << 18);
    for (size_t done = 0; f && done < bytes; done += chunk.size() * 4) {
        for (auto& w : chunk)
            w = rng();
        std::fwrite(chunk.data(), 1, std::min(bytes - done, chunk.size() * 4), f);
    }
    if (f)
        std::fclose(f);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && argv[1][0] == '-')
        return RunChild(argv[1], argv[2], argv[3], argv[4], argc > 5);

    const fs::path work = fs::path(argc > 1 ? argv[1] : fs::temp_directory_path().string())
        / ("bench_aes." + std::to_string(getpid()));
    fs::create_directories(work / "home");
    // The children start the core, which keeps its settings under the home folder.
    setenv("HOME", (work / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
    std::mt19937 rng(7);
    std::string key;
    for (int i = 0; i < 32; ++i) {
        char b[3];
        std::snprintf(b, sizeof b, "%02x", static_cast<unsigned>(rng() & 0xff));
        key += b;
    }
    if (!benchtree::Shell("command -v openssl >/dev/null 2>&1")) {
        std::fprintf(stderr, "openssl not found\n");
        return 1;
    }
    const std::string self = fs::canonical("/proc/self/exe").string();
    const std::string in = (work / "in").string(), ours = (work / "ours").string(),
                      theirs = (work / "theirs").string(), back = (work / "back").string();
    const std::string typed = "openssl enc -aes-256-cbc -K " + key
        + " -iv 00000000000000000000000000000000 -in " + in + " -out " + theirs;
    const std::string synced = typed + " && sync " + theirs;
    int status = 0;
    for (size_t mib : { 64, 256 }) {
        WriteNoise(in, mib << 20, rng);
        const int rounds = mib == 64 ? 5 : 2;
        Run oursTable, oursNi, sslTable, sslNi, sslTableSync, sslNiSync, decrypt;
        for (int r = 0; r < rounds; ++r) {
            oursTable.Add(Timed("", self.c_str(), { "--encrypt", in, ours, key, "--table" }));
            sslTable.Add(Timed(kNoAesNi + typed));
            sslTableSync.Add(Timed(kNoAesNi + synced));
            oursNi.Add(Timed("", self.c_str(), { "--encrypt", in, ours, key }));
            sslNi.Add(Timed(typed));
            sslNiSync.Add(Timed(synced));
        }
        decrypt.Add(Timed("", self.c_str(), { "--decrypt", ours, back, key }));
        bool same = benchtree::Shell("cmp -s " + ours + " " + theirs)
            && benchtree::Shell("cmp -s " + in + " " + back);
        if (oursTable.failed || oursNi.failed || sslTable.failed || sslNi.failed
            || sslTableSync.failed || sslNiSync.failed || decrypt.failed || !same) {
            std::fprintf(stderr, "%zu MiB: a run failed or the outputs differ\n", mib);
            status = 1;
            continue;
        }
        std::printf("%3zu MiB file, AES-256-CBC, best of %d (ratio: ours / openssl):\n", mib,
            rounds);
        auto line = [](const char* what, const Run& o, const Run& typedRun, const Run& syncRun) {
            std::printf("  %-15s ours %.3f s   openssl enc as typed %.3f s  ratio %.2f   "
                        "openssl enc + sync %.3f s  ratio %.2f\n",
                what, o.seconds, typedRun.seconds, o.seconds / typedRun.seconds,
                syncRun.seconds, o.seconds / syncRun.seconds);
        };
        line("without AES-NI:", oursTable, sslTable, sslTableSync);
        line("with AES-NI:", oursNi, sslNi, sslNiSync);
        std::printf("  peak memory: encrypt %.1f MiB, decrypt %.1f MiB (file %zu MiB)\n",
            std::max(oursTable.peakKiB, oursNi.peakKiB) / 1024.0, decrypt.peakKiB / 1024.0, mib);
        std::fflush(stdout);
    }
    fs::remove_all(work);
    return status;
}
