/*
 * Implements three interchangeable file stores and two path helpers. The first makes system calls;
 * the second keeps shared inodes in two maps, one of visible names and one of durable names, so
 * that a simulated power cut can drop what was not synced; the third wraps another store and fails
 * a chosen step. In the memory store contents and names become durable separately, so a new file
 * outlives a power cut only after both sync on its handle and syncDir on its directory.
 */
#include "platform/services/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ls {

// An existing trailing slash is reused, so "a/" and "b" give "a/b", not "a//b".
std::string joinPath(const std::string& dir, const std::string& name) {
    if (dir.empty()) return name;
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/". The root needs its own case
// because the part before its slash is empty.
std::string parentDir(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// ---- PosixFileSystem ----

bool PosixFileSystem::fail() {
    // Must run before any other call that can change errno, or the message would describe the
    // wrong failure.
    error_ = std::strerror(errno);
    return false;
}

FileSystem::ReadResult PosixFileSystem::read(const std::string& path) {
    ReadResult r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is a plain file, so the wanted file cannot exist
        // either. The status is taken from errno before fail() runs, since strerror may change it.
        r.status = errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Error;
        fail();
        return r;
    }
    r.status = ReadStatus::Ok;
    char buf[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) { r.bytes.append(buf, size_t(n)); continue; }
        if (n == 0) break;
        // A signal interrupted the read before any data arrived; try again.
        if (errno == EINTR) continue;
        // Recorded before the close below, which could overwrite errno. Bytes read so far stay in
        // the result, so callers must look at the status first.
        fail();
        r.status = ReadStatus::Error;
        break;
    }
    ::close(fd);
    return r;
}

bool PosixFileSystem::exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool PosixFileSystem::makeDirs(const std::string& path) {
    if (path.empty()) { errno = ENOENT; return fail(); }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) return true;
        errno = ENOTDIR;
        return fail();
    }
    const std::string parent = parentDir(path);
    // Parents are made first: for "a/b/c" the calls recurse to "a/b" and then "a", whose parent
    // "." ends the descent.
    if (parent != path && parent != "." && parent != "/" && !makeDirs(parent)) return false;
    // EEXIST is accepted because the directory can appear between the stat and here. A trailing
    // slash also leads here: for "a/b/" the parent is "a/b", which the recursion has just made.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return fail();
    return true;
}

int PosixFileSystem::openForWrite(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) fail();
    return fd;
}

// A single system call may take only part of the data. If 4 of 10 bytes go out, the loop continues
// with the remaining 6; empty input succeeds without a call.
bool PosixFileSystem::write(int handle, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(handle, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail();
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool PosixFileSystem::sync(int handle) { return ::fsync(handle) == 0 || fail(); }
bool PosixFileSystem::close(int handle) { return ::close(handle) == 0 || fail(); }

bool PosixFileSystem::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 || fail();
}

bool PosixFileSystem::remove(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || fail();
}

bool PosixFileSystem::syncDir(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return fail();
    // The error is recorded before the descriptor is closed, so errno still belongs to fsync.
    const bool ok = ::fsync(fd) == 0 || fail();
    ::close(fd);
    return ok;
}

// ---- MemoryFileSystem ----

bool MemoryFileSystem::fail(const std::string& why) {
    error_ = why;
    return false;
}

FileSystem::ReadResult MemoryFileSystem::read(const std::string& path) {
    auto it = entries_.find(path);
    if (it == entries_.end()) {
        fail("No such file or directory");
        return {ReadStatus::Missing, {}};
    }
    return {ReadStatus::Ok, it->second->data};
}

bool MemoryFileSystem::exists(const std::string& path) {
    return entries_.count(path) || dirs_.count(path);
}

bool MemoryFileSystem::makeDirs(const std::string& path) {
    if (readOnly) return fail("Read-only file system");
    // Walks upwards from the full path: "a/b/c" adds "a/b/c", "a/b" and "a", stopping at "." or
    // the root, which count as present without being stored.
    for (std::string p = path; !p.empty() && p != "." && p != "/"; p = parentDir(p)) {
        if (entries_.count(p)) return fail("Not a directory");
        dirs_.insert(p);
    }
    return true;
}

int MemoryFileSystem::openForWrite(const std::string& path) {
    const std::string dir = parentDir(path);
    // The comma discards the false from fail() and returns -1; false alone would become handle 0.
    if (dir != "." && dir != "/" && !dirs_.count(dir)) return fail("No such file or directory"), -1;
    if (readOnly) return fail("Read-only file system"), -1;
    // An existing file keeps its inode and loses only its visible data. Its durable copy stays
    // until the next sync, so a power cut in between brings the old contents back.
    auto& inode = entries_[path];
    if (!inode) inode = std::make_shared<Inode>();
    inode->data.clear();
    handles_[nextHandle_] = inode;
    return nextHandle_++;
}

bool MemoryFileSystem::write(int handle, std::string_view bytes) {
    auto it = handles_.find(handle);
    if (it == handles_.end()) return fail("Bad file descriptor");
    if (diskFull) return fail("No space left on device");
    it->second->data.append(bytes);
    return true;
}

bool MemoryFileSystem::sync(int handle) {
    auto it = handles_.find(handle);
    if (it == handles_.end()) return fail("Bad file descriptor");
    // Covers the contents only; a new or renamed file also needs syncDir for its name to last.
    it->second->durable = it->second->data;
    return true;
}

bool MemoryFileSystem::close(int handle) {
    return handles_.erase(handle) ? true : fail("Bad file descriptor");
}

bool MemoryFileSystem::rename(const std::string& from, const std::string& to) {
    if (readOnly) return fail("Read-only file system");
    auto it = entries_.find(from);
    if (it == entries_.end()) return fail("No such file or directory");
    // Holds the inode while its old entry is erased. The durable names are untouched, so until
    // syncDir a power cut restores the old name and whatever `to` held before.
    auto inode = it->second;
    entries_.erase(it);
    entries_[to] = inode;
    return true;
}

bool MemoryFileSystem::remove(const std::string& path) {
    if (readOnly) return fail("Read-only file system");
    return entries_.erase(path) ? true : fail("No such file or directory");
}

bool MemoryFileSystem::syncDir(const std::string& dir) {
    if (!dirs_.count(dir) && dir != "." && dir != "/") return fail("No such file or directory");
    // Durable names directly in this directory are dropped first, so that files removed or renamed
    // away disappear, and then the visible ones are copied in. Names in subdirectories are left
    // alone.
    for (auto it = durableEntries_.begin(); it != durableEntries_.end();)
        it = parentDir(it->first) == dir ? durableEntries_.erase(it) : std::next(it);
    for (const auto& [path, inode] : entries_)
        if (parentDir(path) == dir) durableEntries_[path] = inode;
    return true;
}

void MemoryFileSystem::powerCut() {
    handles_.clear();
    entries_ = durableEntries_;
    // A file whose name was made durable but whose data was never synced comes back empty.
    for (auto& [path, inode] : entries_) inode->data = inode->durable;
}

std::map<std::string, std::string> MemoryFileSystem::files() const {
    std::map<std::string, std::string> out;
    for (const auto& [path, inode] : entries_) out[path] = inode->data;
    return out;
}

void MemoryFileSystem::put(const std::string& path, std::string bytes) {
    makeDirs(parentDir(path));
    auto inode = std::make_shared<Inode>();
    inode->data = inode->durable = std::move(bytes);
    entries_[path] = inode;
    durableEntries_[path] = inode;
}

// ---- FaultyFileSystem ----

bool FaultyFileSystem::allow() {
    // Calls after a crash fail without being counted. Otherwise numbering starts at 0, so failAt =
    // 2 fails the third changing call, and -1 never matches.
    if (crashed_) return false;
    const int n = calls_++;
    if (n != failAt) return true;
    injected_ = true;
    if (crash) crashed_ = true;
    return false;
}

std::string FaultyFileSystem::lastError() const {
    // The injected flag stays set until the next permitted changing call, so the made-up error
    // hides the inner store's text until then.
    return injected_ ? "Input/output error (injected)" : inner_.lastError();
}

FileSystem::ReadResult FaultyFileSystem::read(const std::string& path) {
    if (crashed_) return {ReadStatus::Error, {}};
    return inner_.read(path);
}

bool FaultyFileSystem::exists(const std::string& path) { return !crashed_ && inner_.exists(path); }

// Clears the injected flag before forwarding, so that a real failure in the inner store is
// reported with its own message.
#define LS_FORWARD(call) (allow() ? (injected_ = false, inner_.call) : false)

bool FaultyFileSystem::makeDirs(const std::string& p) { return LS_FORWARD(makeDirs(p)); }
int FaultyFileSystem::openForWrite(const std::string& p) {
    // Written out because the macro's false would turn into 0, which does not read as the failure
    // value -1.
    return allow() ? (injected_ = false, inner_.openForWrite(p)) : -1;
}
bool FaultyFileSystem::write(int h, std::string_view b) { return LS_FORWARD(write(h, b)); }
bool FaultyFileSystem::sync(int h) { return LS_FORWARD(sync(h)); }
bool FaultyFileSystem::close(int h) { return LS_FORWARD(close(h)); }
bool FaultyFileSystem::rename(const std::string& f, const std::string& t) {
    return LS_FORWARD(rename(f, t));
}
bool FaultyFileSystem::remove(const std::string& p) { return LS_FORWARD(remove(p)); }
bool FaultyFileSystem::syncDir(const std::string& d) { return LS_FORWARD(syncDir(d)); }

#undef LS_FORWARD

}  // namespace ls
