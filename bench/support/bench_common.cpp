/*
 * Builds the timing programs' fixtures and measures: a seeded pseudo-random GBK text, a file of
 * given bytes in the temporary folder, elapsed seconds, a median, and the process's peak memory
 * with a way to start that peak over.
 */
#include "support/bench_common.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <random>
#include <sys/resource.h>

namespace bench {

// The same seed always gives the same text, since std::mt19937 is fully specified; each pass adds
// at most four bytes, so the text ends at most three bytes past `bytes`, well inside the reserve.
std::string chineseText(std::size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(bytes + 100);
    int column = 0, lineLength = 60;
    while (text.size() < bytes) {
        // r chooses the kind: 0..3 a full-width comma, 4..6 one ASCII space or punctuation mark,
        // 7..99 a two-byte character; each counts as one column.
        const unsigned r = random() % 100;
        if (r < 4) {
            text += "\xa3\xac"; // a full-width comma
        } else if (r < 7) {
            text += static_cast<char>(" .,;:!?"[random() % 7]);
        } else {
            text += static_cast<char>(0xB0 + random() % 40); // a level-1 character
            text += static_cast<char>(0xA1 + random() % 94);
        }
        if (++column >= lineLength) {
            text += "\r\n";
            column = 0;
            // The first line is always 60 characters; later ones take 40 to 80.
            lineLength = 40 + static_cast<int>(random() % 41);
        }
    }
    return text;
}

QString writeTempFile(const QString& name, const std::string& bytes) {
    const QString path = QDir::tempPath() + "/tingyeben-bench-" + name;
    QFile f(path);
    // A file that cannot be opened is left unwritten, yet its path is still returned.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value, so {1, 2, 3, 4} gives 3; an empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

long peakMemoryMiB() {
    // VmHWM can be reset (resetPeakMemory); the rusage figure cannot.
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').front().toLong() / 1024;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void resetPeakMemory() {
    QFile refs("/proc/self/clear_refs");
    if (refs.open(QIODevice::WriteOnly)) refs.write("5");
}

} // namespace bench
