// The seam every file operation of the store goes through, so tests can fail or "crash"
// any single step of a save. Paths are plain strings; directories are joined with '/'.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace ls {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    enum class ReadStatus { Ok, Missing, Error };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string bytes;
    };
    virtual ReadResult read(const std::string& path) = 0;
    virtual bool exists(const std::string& path) = 0;
    // Creates a directory and its missing parents.
    virtual bool makeDirs(const std::string& path) = 0;
    // Creates or truncates a file for writing; returns a handle, or -1.
    virtual int openForWrite(const std::string& path) = 0;
    virtual bool write(int handle, std::string_view bytes) = 0;
    // Flushes a file's data to the device.
    virtual bool sync(int handle) = 0;
    virtual bool close(int handle) = 0;
    // Replaces `to` atomically.
    virtual bool rename(const std::string& from, const std::string& to) = 0;
    virtual bool remove(const std::string& path) = 0;
    // Makes the directory's entries (creations, renames) durable.
    virtual bool syncDir(const std::string& dir) = 0;
    // What went wrong in the last failed call ("No space left on device").
    virtual std::string lastError() const = 0;
};

// The operating system's files.
class PosixFileSystem : public FileSystem {
public:
    ReadResult read(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool makeDirs(const std::string& path) override;
    int openForWrite(const std::string& path) override;
    bool write(int handle, std::string_view bytes) override;
    bool sync(int handle) override;
    bool close(int handle) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncDir(const std::string& dir) override;
    std::string lastError() const override { return error_; }

private:
    bool fail();  // records errno, returns false
    std::string error_;
};

// Files in memory with a model of what survives a power cut: file data written since the
// last sync of that file, and directory changes since the last sync of the directory, are
// lost by powerCut(). Directories are implicit (a directory exists if made or synced).
class MemoryFileSystem : public FileSystem {
public:
    ReadResult read(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool makeDirs(const std::string& path) override;
    int openForWrite(const std::string& path) override;
    bool write(int handle, std::string_view bytes) override;
    bool sync(int handle) override;
    bool close(int handle) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncDir(const std::string& dir) override;
    std::string lastError() const override { return error_; }

    // Everything not made durable is lost; open handles are gone.
    void powerCut();
    // The files now visible: path -> contents.
    std::map<std::string, std::string> files() const;
    // Sets a file's contents directly, durable at once (for damaging a record in tests).
    void put(const std::string& path, std::string bytes);
    // Every write fails with "No space left on device" while set.
    bool diskFull = false;
    // Every change fails with "Read-only file system" while set.
    bool readOnly = false;

private:
    struct Inode {
        std::string data;     // what a read sees now
        std::string durable;  // what a power cut leaves
    };
    bool fail(const std::string& why);

    std::map<std::string, std::shared_ptr<Inode>> entries_;  // visible names
    std::map<std::string, std::shared_ptr<Inode>> durableEntries_;
    std::set<std::string> dirs_;
    std::map<int, std::shared_ptr<Inode>> handles_;
    int nextHandle_ = 3;
    std::string error_;
};

// Passes every call to another file system; the call numbered `failAt` (from 0, counting
// only calls that change something: makeDirs, openForWrite, write, sync, close, rename,
// remove, syncDir) and, if `crash` is set, every later call fail without effect.
class FaultyFileSystem : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    int failAt = -1;     // -1: never
    bool crash = false;  // true: the program is gone after the failing step
    int calls() const { return calls_; }

    ReadResult read(const std::string& path) override;
    bool exists(const std::string& path) override;
    bool makeDirs(const std::string& path) override;
    int openForWrite(const std::string& path) override;
    bool write(int handle, std::string_view bytes) override;
    bool sync(int handle) override;
    bool close(int handle) override;
    bool rename(const std::string& from, const std::string& to) override;
    bool remove(const std::string& path) override;
    bool syncDir(const std::string& dir) override;
    std::string lastError() const override;

private:
    bool allow();  // counts the call; false if it must fail
    FileSystem& inner_;
    int calls_ = 0;
    bool crashed_ = false;
    bool injected_ = false;
};

// "dir/name", or just name when dir is empty.
std::string joinPath(const std::string& dir, const std::string& name);
// The directory part of a path ("." if none).
std::string parentDir(const std::string& path);

}  // namespace ls
