#include "engine/storage/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string Errno() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A rename is only durable once the folder entry itself reaches the disk.
void SyncFolder(const fs::path& folder)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::optional<std::string> Files::Read(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) Log::Debug(Log::Format("Files: no file ", path));
        else Log::Error(Log::Format("Files: cannot open ", path, ": ", Errno()));
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        Log::Error(Log::Format("Files: ", path, " is a folder, not a file"));
        ::close(fd);
        return std::nullopt;
    }
    std::string content;
    if (st.st_size > 0) content.reserve(static_cast<size_t>(st.st_size));
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            Log::Error(Log::Format("Files: cannot read ", path, ": ", Errno()));
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return content;
}

bool Files::Write(const std::string& path, std::string_view content)
{
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    fs::path folder = target.parent_path();
    if (!folder.empty() && !CreateFolder(folder.string())) return false;

    // Unique per process and call, so two writers never share a temporary file.
    fs::path temp = folder / (target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                              std::to_string(counter.fetch_add(1)));
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(Log::Format("Files: cannot create ", temp.string(), ": ", Errno()));
        return false;
    }
    bool ok = WriteAll(fd, content);
    std::string why = ok ? "" : Errno();
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = Errno();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = Errno();
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        why = Errno();
    }
    if (!ok) {
        Log::Error(Log::Format("Files: cannot write ", path, ": ", why));
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

std::string Files::MoveAside(const std::string& path)
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm {};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = path + ".corrupt-" + stamp;
    std::string aside = base;
    for (int n = 2; Exists(aside); ++n) aside = base + "-" + std::to_string(n);
    // link + unlink rather than rename: rename would replace a file that appeared meanwhile.
    if (::link(path.c_str(), aside.c_str()) != 0 || ::unlink(path.c_str()) != 0) {
        Log::Error(Log::Format("Files: cannot move ", path, " aside: ", std::strerror(errno)));
        return {};
    }
    return aside;
}

bool Files::Rename(const std::string& from, const std::string& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) {
        Log::Error(Log::Format("Files: cannot rename ", from, " to ", to, ": ", Errno()));
        return false;
    }
    SyncFolder(fs::path(to).parent_path());
    return true;
}

bool Files::Delete(const std::string& path)
{
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    Log::Error(Log::Format("Files: cannot delete ", path, ": ", Errno()));
    return false;
}

bool Files::Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> Files::List(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec != std::errc::no_such_file_or_directory)
            Log::Error(Log::Format("Files: cannot list ", folder, ": ", ec.message()));
        return names;
    }
    // Stepped by hand: the range-for form throws when a step fails.
    while (it != fs::directory_iterator()) {
        names.push_back(it->path().filename().string());
        it.increment(ec);
        if (ec) {
            Log::Error(Log::Format("Files: listing ", folder, " stopped: ", ec.message()));
            break;
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool Files::CreateFolder(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    if (!ec && fs::is_directory(path, ec)) return true;
    Log::Error(Log::Format("Files: cannot create folder ", path, ": ", ec ? ec.message() : "a file is in the way"));
    return false;
}

}  // namespace engine
