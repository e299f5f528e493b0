// What every harness shares: a data folder of its own (in memory-backed storage where there is
// one, so the store's writes cost no disk), a silent log (a bad input is logged by design, and
// millions of lines would only slow the run), and a check that stops the run on a broken promise.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

inline std::string& Folder()
{
    static std::string folder;
    return folder;
}

/// Once, from LLVMFuzzerInitialize.
inline void Setup()
{
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    Folder() = (base / ("duomira-fuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(Folder(), ec);
    engine::DataFolder::Set(Folder());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
}

/// The data folder's files, all but the preference store, removed (files a reader moved aside).
inline void ClearFiles()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("prefs.db", 0) == 0) continue;
        std::filesystem::remove_all(entry.path(), ec);
    }
}

inline std::string File(const std::string& name) { return Folder() + "/" + name; }

/// A promise of the reader under test, broken: report and stop as a crash would.
inline void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

}  // namespace fuzz

#define DUO_FUZZ_SETUP                                    \
    extern "C" int LLVMFuzzerInitialize(int*, char***)    \
    {                                                     \
        fuzz::Setup();                                    \
        return 0;                                         \
    }
