// The cost of encrypting and decrypting: the key derivation alone (a tiny text) and a large
// text, under both algorithms; and decrypting a large file into a page through the cipher
// window's command, with the memory it takes beyond the file and the page.
//   cipher_bench [MB]            (10 by default)
//   cipher_bench page <MB>       decrypt an encrypted file of that size into a new page
#include "app/main_window.h"
#include "cipher/cipher_files.h"
#include "platform/media/cipher.h"
#include "support/bench_common.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

using namespace bench;
using Clock = std::chrono::steady_clock;

namespace {

class ChooseFile : public YesInteraction {
  public:
    QString path;

  protected:
    QStringList showFileDialog(QWidget*, const platform::FileDialogRequest&) override { return {path}; }
};

int decryptIntoPage(int argc, char** argv, int mb) {
    QApplication application(argc, argv);
    const std::size_t size = std::size_t(mb) << 20;
    ChooseFile ui;
    {
        const std::string encrypted = platform::cipher::encryptData(chineseText(size), "password", 1);
        ui.path = writeTempFile(QString("cipher-%1mb.dat").arg(mb), encrypted);
    }
    app::Program program;
    program.ui = &ui;
    program.programDirectory = QDir::tempPath();
    program.cipherPassword = "password";
    program.cipherAlgorithm = 1;
    auto window = std::make_unique<app::MainWindow>(program);
    window->show();
    QApplication::processEvents();
    resetPeakMemory();
    const long before = peakMemoryMiB();
    const auto start = Clock::now();
    cipher::decryptFileToNewPage(program);
    const double seconds = secondsSince(start);
    const long peak = peakMemoryMiB() - before;
    const std::size_t page = program.store.textOf(1).documentLength();
    std::printf("decrypt %d MB into a page: %.2f s, peak %ld MiB over the start (file %zu MiB, page %zu MiB: "
                "%.2f x the file beyond the page)\n",
                mb, seconds, peak, size >> 20, page >> 20,
                (static_cast<double>(peak) - static_cast<double>(page >> 20)) /
                    static_cast<double>(size >> 20));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(assets);
    if (argc > 2 && std::strcmp(argv[1], "page") == 0) return decryptIntoPage(argc, argv, std::atoi(argv[2]));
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
