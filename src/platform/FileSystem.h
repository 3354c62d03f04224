#pragma once

// The file-system layer: the library's file names (UTF-16 text) become std::filesystem paths here
// and nowhere else.
//
// Share modes: the streams below hold advisory locks (flock) in place of share modes. A stream
// opened for reading holds a shared lock (others may read, nobody may create over it), an
// exclusive reading stream and a created stream hold an exclusive lock. The locks bind only
// streams of this layer and other programs that take flock locks; ReadFileBytes, TFileReader
// and WriteFileReplacing take none (the replacing write renames a new file into place, which no
// lock on the old file would hinder), and no lock hinders deleting a file (a stream that has it
// open goes on reading what it opened). On a file system without flock the streams open unlocked.
//
// Times: a file here has an access and a modification time that can be read and set; its
// creation (birth) time can at best be read and never be set, so it has no place in these
// routines, and a copy keeps the access and modification times only.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StopRemoval.h"
#include "platform/Text.h"

namespace tarnuk {

// A name and its path, through the one mapping between names and bytes (platform/NameBytes.h):
// the path holds the name's exact bytes; a name that names no bytes exactly gives the empty path.
std::filesystem::path ToPath(const Text& name);
Text FromPath(const std::filesystem::path& path);

// What tells one version of a file from another: its device and inode, its size, and its
// modification and change times to the nanosecond. The system sets the change time on every
// write and every change of the times, and no program can set it back, so a file written in
// place has another identity afterwards, whatever is done with its times, unless the system's
// clock has not moved on since the file's change before (it advances in ticks of a few
// milliseconds) or the file system keeps no change time.
struct TFileIdentity {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
    friend bool operator==(const TFileIdentity&, const TFileIdentity&) = default;
};

// Called by a whole-file reading before each read from the file, with the offset it reads from
// and the number of bytes it asks for; gives the number to ask for instead (at most that): a
// test changes the file here, or makes a read end early (fewer) or meet the end of the file (0).
using TReadHook = std::function<size_t(uint64_t offset, size_t asked)>;

// Reads a whole regular file into memory. False when it cannot be opened or read, when its
// reads give other than the size it had at the open (fewer: they met its end sooner; more), or
// when it was written while it was read (its identity changed between the open and the last
// read).
bool ReadFileBytes(const Text& name, Bytes& out, const TReadHook& hook = {});

// A whole regular file read into memory of its own, whose pages can be given back once they have
// been read: a reader that goes through a large file front to back then never holds the whole
// file beside what it builds from it. Bytes given back read as zero.
class TFileBuffer {
public:
    TFileBuffer() = default;
    TFileBuffer(const TFileBuffer&) = delete;
    TFileBuffer& operator=(const TFileBuffer&) = delete;
    ~TFileBuffer() { Free(); }

    // Reads the file as ReadFileBytes does, with the same failures.
    bool Read(const Text& name, const TReadHook& hook = {});
    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }
    // Gives back the whole pages before byte `upTo`.
    void Release(size_t upTo);
    void Free();

private:
    uint8_t* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0, released_ = 0;
};

// A regular file opened for reading at given offsets, as ReadFileBytes opens it (no lock).
class TFileReader {
public:
    TFileReader() = default;
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;
    ~TFileReader() { Close(); }

    // False when the file cannot be opened or is no regular file.
    bool Open(const Text& name);
    void Close();
    // The file's size when it was opened.
    uint64_t Size() const { return size_; }
    // Reads up to n bytes from `offset` on; fewer only where the file ends, or on a read error
    // (then Failed is set). A file that ends below the size it had when it was opened was cut:
    // then Intact is false.
    size_t ReadAt(uint64_t offset, uint8_t* buffer, size_t n);
    bool Failed() const { return failed_; }
    // True when no read failed or ended below the size taken at open and the file's identity
    // is the one it had when it was opened: what was read of it since is one version of it.
    // Asked after the last read, for every read since the open.
    bool Intact() const;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    TFileIdentity opened_;
    bool failed_ = false;
    bool cut_ = false;
};

// Reads the first maxBytes bytes of a regular file (all of a shorter one), opened as
// ReadFileBytes opens it. False when it cannot be opened or read.
bool ReadFileHead(const Text& name, size_t maxBytes, Bytes& out);

// What a write does with a symbolic link at its name. Replace: the written file takes the link's
// place. Follow: the write goes to the name the link leads to (links to links followed, at most
// kLinkLimit of them), which gets the file in the link's stead; the links stay as they are. A
// chain longer than that (a loop of links) is not written at all.
enum class AtLink { Replace, Follow };

// The links a write that follows them follows at most, as the system does when it opens a name.
constexpr int kLinkLimit = 40;

// Where a write puts its file once it is written whole. Replace: at its name, over whatever is
// there by then (a file there is replaced and its permissions taken over). Keep: over nothing, a
// file of the name's own with a new file's permissions. The name is tried first; when something
// is at it by then (a file, a link, a folder that came there meanwhile), `next`, given the name
// found taken, gives the name to try instead, until it gives none (an empty name, or the name
// just tried): then the write fails and leaves nothing. A name that is taken at the open is no
// failure yet, but for a folder, which fails the open as for Replace.
enum class AtTaken { Replace, Keep };

struct TPlacement {
    AtTaken atTaken = AtTaken::Replace;
    std::function<Text(const Text& taken)> next;
    // Gets the name the file went to, when the write succeeds.
    Text* placed = nullptr;
    // Keep: put in place with link and unlink, as where the file system refuses renameat2's
    // RENAME_NOREPLACE, rather than with that rename; tests compare the two ways.
    bool byLink = false;
    // Gets the temporary name when it could not be removed after the file was linked to its
    // name: a second name of the placed file, which the write reports rather than leaves
    // unsaid. The write still succeeds.
    Text* strayName = nullptr;
    // True: the folder is synced once the file has its name, so that the name is on the disk when
    // the write returns. False: the caller syncs it (SyncFolder) once for all the names it
    // places there, as a batch does at its end. The file's bytes are synced before its name
    // either way.
    bool syncFolder = true;
    // The syncs: of the file's bytes (folder false) and of the folder's names (folder true), by
    // its open descriptor; fdatasync and fsync when empty. Tests put recording or failing ones
    // here. 0 or -1 with errno set, as the system calls.
    std::function<int(int fd, bool folder)> sync;
    // Called with the temporary file's path once the file has its name by link, before the
    // temporary name is removed (tests make that removal fail here). It must not throw.
    std::function<void(const std::string& temp)> linked;
};

// Names a Keep write tries at most, the first included: each one after the first means another
// program took a name while it was put in place.
constexpr int kPlacementAttempts = 100;

// Writes data as the file `name`: first to a new temporary file with a short name of its own in
// the same folder, which then replaces the target and takes over its permissions. A target that is
// read-only (no write permission bit, or not writable by this process) or not a regular file is
// not replaced. False when anything fails; then no partial file is left and an earlier file of
// that name is untouched. With AtLink::Follow the target is the end of the links at `name`, and
// the temporary file is made in that target's folder.
bool WriteFileReplacing(const Text& name, const Bytes& data, AtLink atLink = AtLink::Replace);

// WriteFileReplacing in pieces: Open makes the temporary file (false, with nothing made, for a
// target that may not be replaced or a folder that takes no file), Write appends to it, Commit
// replaces the target with it. A file that is not committed is removed when the object goes.
// While it exists the temporary file is listed for removal by a stop (RemoveListedOnStop). When
// every entry is in use it goes unlisted: a stop does not remove it, and a stop that ends the
// process at once leaves it; in a process that goes on, its next Write or Commit, or its end,
// removes it.
class TReplacingFile {
public:
    TReplacingFile() = default;
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;
    ~TReplacingFile();

    bool Open(const Text& name, AtLink atLink = AtLink::Replace, TPlacement placement = {});
    bool Write(const uint8_t* data, size_t size);
    // Puts the written file in place as the open's placement says.
    bool Commit();
    // Why the last Open, Write or Commit failed, as a system error number: the call's own errno,
    // EISDIR for a target that is a folder, EACCES for a read-only one, EPERM for one that is not
    // a regular file, ELOOP for more links than kLinkLimit to follow, EEXIST for a Keep write
    // that found no free name, EINTR once a stop is
    // removing the listed files (the process is ending; the stop removes the temporary file). 0
    // when nothing failed.
    int Error() const { return error_; }

private:
    void Abandon();
    bool Fail(int error);
    // Replaces the absolute `target` with the end of the links at it; false (ELOOP) past
    // kLinkLimit links.
    bool FollowLinks(std::filesystem::path& target);

    // Puts the temporary file at `target` without replacing anything; 0 or the error number.
    int PlaceNew(const std::string& target);
    // Commit's work; what it allocates lies outside the changes of the listing.
    bool Place();
    bool BeginPlacing();

    int fd_ = -1;
    int error_ = 0;
    bool failed_ = false;
    TPlacement placement_;
    Text name_;
    // Whether the new file takes over the permission bits of the file it replaces, and those bits.
    bool takeOverPermissions_ = false;
    unsigned permissions_ = 0;
    std::string temp_, target_;
    // The temporary name stayed after a link put the file at its name (its removal failed).
    bool tempStays_ = false;
    // Bytes written, and those whose write-out to the disk has been started.
    uint64_t written_ = 0, writtenOut_ = 0;
    static constexpr uint64_t kWriteOutStep = uint64_t{1} << 20;
    TStopListing listing_;
};

// Syncs the folder's entries to the disk (the names placed in it). False, with errno set, when
// it cannot be opened or synced.
bool SyncFolder(const Text& folder);

// Like ToPath, but false for a name that cannot name a file exactly: empty, or not IsNameable
// (platform/NameBytes.h). Every routine below refuses such names.
bool ToExactPath(const Text& name, std::filesystem::path& path);

// The running program's file, links resolved, by its exact name; empty when the system does not
// tell.
Text ProgramFile();

// Which entries FolderEntries gives: all, or all but folders (a link counts as no folder,
// whatever it leads to).
enum class TEntryKinds { All, NoFolders };

// The names in the folder (neither "." nor ".."), exact, in the order the system gives them;
// false when the folder cannot be read.
bool FolderEntries(const Text& folder, std::vector<Text>& names,
                   TEntryKinds kinds = TEntryKinds::All);

// FolderEntries one by one, each name as its bytes (valid until take returns): nothing is held
// for the whole folder. False when the folder cannot be read (some names may have been taken by
// then).
bool ForEachFolderEntry(const Text& folder, TEntryKinds kinds,
                        const std::function<void(std::string_view name)>& take);

// True when a regular file is at the name, links followed (a folder, device or dangling link is
// not one).
bool IsRegularFile(const Text& name);

// True when a folder is at the name, links followed.
bool IsFolder(const Text& name);

// True when a symbolic link is at the name, whatever it leads to (a file, a folder, nothing).
bool IsLink(const Text& name);

// True when this process may write what is at the name (access W_OK, links followed): a folder
// to make and replace files in, a file to replace.
bool MayWrite(const Text& name);

// The device and inode of what is at the name, links followed: the same for every spelling of
// one folder (through a link, "./", "../x"). False when nothing is there.
bool EntryIdentity(const Text& name, uint64_t& device, uint64_t& inode);

// Deletes the regular file at the name (a link to one is removed itself; its target stays).
// Never removes a folder or anything that is not a regular file. False when nothing was deleted.
bool RemoveRegularFile(const Text& name);

// Creates the folder and every missing parent. True when a folder is at the name afterwards
// (also when it was there before).
bool CreateFolders(const Text& name);

// Removes the folder at the name when it is empty (a link is not a folder). False when nothing
// was removed: no folder there, not empty, or the removal failed.
bool RemoveEmptyFolder(const Text& name);

struct FileTimes {
    timespec access{};
    timespec modification{};
};

// The access and modification times of the file at the name, links followed.
bool GetFileTimes(const Text& name, FileTimes& times);
bool SetFileTimes(const Text& name, const FileTimes& times);

// A file stream on a regular file. Reads report how many bytes arrived, writes how many were
// stored; an error is remembered (Failed) and the stream stays usable for Close.
class FileStream {
public:
    enum class Mode {
        ReadShared,    // read only; others may read but not create over it
        ReadExclusive, // read only; others may do nothing with it
        Create,        // create or empty the file and write; others may do nothing with it
    };

    FileStream() = default;
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;
    FileStream(FileStream&& other) noexcept;
    FileStream& operator=(FileStream&& other) noexcept;

    // Opens the file; a stream that is open is closed first. False when the name does not lead
    // to a regular file (for Create: when a folder, device or link is at the name), the lock is
    // held by another stream, or the system refuses. A Create that fails leaves an existing file
    // of that name untouched and creates nothing.
    bool Open(const Text& name, Mode mode);
    bool IsOpen() const { return fd_ >= 0; }

    // True when Open made a new file (rather than emptying an existing one).
    bool Created() const { return created_; }

    // Reads up to count bytes; the result is the number that arrived: fewer than count only at
    // the end of the file or on an error (then Failed is set).
    size_t Read(uint8_t* buffer, size_t count);

    // Writes count bytes; the result is the number stored: fewer than count only on an error
    // (then Failed is set), such as a full disk or the file-size limit.
    size_t Write(const uint8_t* data, size_t count);

    // The file's size in bytes; -1 when the stream is not open.
    int64_t Size() const;

    // True after a read or write error.
    bool Failed() const { return failed_; }

    // Closes the stream (releasing its lock). False when the stream was not open or the system
    // reports an error on closing, which for a written file can mean lost data.
    bool Close();

    // The identity of the open file (device and inode), for telling two names of one file apart.
    bool Identity(dev_t& device, ino_t& inode) const;

private:
    int fd_ = -1;
    bool created_ = false;
    bool failed_ = false;
};

enum class CopyOutcome {
    Copied,           // copied, times kept
    TimesNotSet,      // copied, but the times could not be set
    SourceMissing,    // no regular file at the source's name; nothing done
    SourceNotOpened,  // the source could not be opened; nothing done
    TargetNotCreated, // the target could not be created (or is the source); it is left as it was
    CopyFailed,       // a read or write failed or came up short; the target has been deleted
};

// Copies the regular file source to target, replacing any file of that name, in blocks of 4096
// bytes, then gives the copy the source's access and modification times (as they were before
// the copy read it). A write that stores fewer bytes than were read is a failure: the partial
// target is deleted, not stamped with the source's times.
CopyOutcome CopyFileWithTimes(const Text& source, const Text& target);

} // namespace tarnuk
