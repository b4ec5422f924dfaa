// Latency of one durable preference write: the SQLite store (WAL, synchronous=NORMAL, each write its
// own transaction) against rewriting the same key-value set as a file (temporary file, fsync,
// rename). Prints median and 99th percentile in µs for both and their ratio. Files go to
// SY_BENCH_DIR, else the working folder, so that the fsync hits a real disk rather than tmpfs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/sqlite/sqlite_prefs_store.h"

namespace {

constexpr int kKeys = 40;  // about what the game keeps

struct Latency {
    std::vector<double> samples;
    double Quantile(double q) {
        if (samples.empty()) return 0;
        std::sort(samples.begin(), samples.end());
        return samples[std::min(samples.size() - 1,
                                static_cast<size_t>(q * static_cast<double>(samples.size())))];
    }
};

Latency g_sqlite, g_file;

std::filesystem::path Folder() {
    const char* dir = std::getenv("SY_BENCH_DIR");
    std::filesystem::path p = std::filesystem::path(dir && *dir ? dir : ".") / "prefs_bench_files";
    std::filesystem::create_directories(p);
    return p;
}

std::string Key(int i) {
    return "key" + std::to_string(i);
}

using Clock = std::chrono::steady_clock;

void Record(benchmark::State& state, Latency& latency, Clock::time_point start) {
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    latency.samples.push_back(us);
    state.SetIterationTime(us / 1e6);
}

void SqliteWrite(benchmark::State& state) {
    const auto path = (Folder() / "prefs.sqlite").string();
    std::filesystem::remove(path);
    std::string error;
    auto store = engine::SqlitePrefsStore::Open(path, error);
    if (!store) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < kKeys; ++i)
        store->Set(Key(i), i);
    g_sqlite.samples.clear();
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->Set(Key(n % kKeys), n);
        Record(state, g_sqlite, start);
        ++n;
    }
    store->Flush();
}

// What a save of the whole set as one file costs: write a temporary file, fsync it, rename it over.
void FileRewrite(benchmark::State& state) {
    const auto folder = Folder();
    const auto path = folder / "prefs.txt";
    const auto temp = folder / "prefs.txt.tmp";
    std::vector<int> values(kKeys, 0);
    g_file.samples.clear();
    int n = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        values[static_cast<size_t>(n % kKeys)] = n;
        std::string text;
        for (int i = 0; i < kKeys; ++i)
            text += Key(i) + "\tint\t" + std::to_string(values[static_cast<size_t>(i)]) + "\n";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0) {
            if (fd >= 0) ::close(fd);
            state.SkipWithError("cannot write the file");
            return;
        }
        ::close(fd);
        std::filesystem::rename(temp, path);
        Record(state, g_file, start);
        ++n;
    }
}

BENCHMARK(SqliteWrite)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FileRewrite)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double sqliteMedian = g_sqlite.Quantile(0.5), sqliteP99 = g_sqlite.Quantile(0.99);
    const double fileMedian = g_file.Quantile(0.5), fileP99 = g_file.Quantile(0.99);
    std::printf("durable preference write, %d keys:\n", kKeys);
    std::printf("  sqlite store   median %8.1f us   p99 %8.1f us\n", sqliteMedian, sqliteP99);
    std::printf("  file rewrite   median %8.1f us   p99 %8.1f us\n", fileMedian, fileP99);
    if (fileMedian > 0)
        std::printf("  ratio (sqlite / file) at the median: %.3f\n", sqliteMedian / fileMedian);
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
    return 0;
}
