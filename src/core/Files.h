#pragma once

// File names and files. Paths are UTF-16 texts, and two kinds of them meet here; each routine
// says in its name which kind it takes.
// - Names on this system (a path from the command line, a drop, a dialog, the environment or the
//   settings, a document's own path, the program's folder, every folder written to): "/" is the
//   only delimiter, "\" and ":" are characters like any other (the byte 0x5C is the second byte
//   of ソ, 表, 十, 能 in Shift JIS), and there is no drive. The System... routines and
//   SplitSystemPath (core/TextUtil.h) take these.
// - Names stored inside documents (image names, bound image entries, "%temp%" names): Windows
//   paths, split at "\", "/" and a drive colon. FolderOf, FileNameOf, LowerExtOf, ReplaceExt,
//   WithTrailingDelim, SplitPath and IsBareFileName take these.
// Apart from the LowerExtOf pair and the first steps of CopyFileKeepTimes, none of them fails: a
// failure shows as an empty result or false.

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/Text.h"

namespace tarnuk {

// The error that LowerExtOf and CopyFileKeepTimes pass to their callers.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// False for a path that no file can have here: empty or blank (nothing but characters up to
// U+0020), 4096 bytes or longer in UTF-8 (the system's path limit), or holding characters
// invalid in paths. A text holds characters invalid in paths when it names no bytes exactly
// (IsNameable in platform/NameBytes.h is false): U+0000, which no file name here can hold, a
// surrogate that is neither half of a pair nor an escaped byte, or escaped bytes that would read
// back as another text.
bool IsValidPath(const Text& path);

// True for a bare file name: one that, joined to a folder, names a file inside that folder and
// exactly that file. Not empty, not "." or "..", no "\", "/" or ":", nothing invalid in paths.
bool IsBareFileName(const Text& name);

// "/", the delimiter that is added to a name of either kind.
char16_t PathDelimChar();

// ---- Names on this system

// The path with "/" appended unless it ends in "/"; "/" for the empty path.
Text SystemWithTrailingDelim(const Text& path);

// Everything before the last "/", then SystemWithTrailingDelim: "/" for a bare file name; empty
// for a path that is not valid (IsValidPath).
Text SystemFolderOf(const Text& path);

// The text after the last "/"; the whole path when it has none; empty for an empty path or one
// with invalid characters.
Text SystemFileNameOf(const Text& path);

// The extension with its dot, lower-cased: the text from the last dot after the last "/"; empty
// when there is no such dot. Throws EFileError for a path with invalid characters.
Text SystemLowerExtOf(const Text& path);

// The path without its extension (from the last dot after the last "/"), followed by ext (with
// its dot; empty removes the extension).
Text SystemReplaceExt(const Text& path, const Text& ext);

// ---- Names stored inside documents (Windows paths)

// The path with "/" appended unless it ends in "\" or "/"; "/" for the empty path.
Text WithTrailingDelim(const Text& path);

// Everything before the last "\" or "/", then WithTrailingDelim: "/" for a bare file name;
// empty for a path that is not valid (IsValidPath).
Text FolderOf(const Text& path);

// The text after the last "\", "/" or drive colon (a colon after a letter at the very start);
// the whole path when it has none; empty for an empty path or one with invalid characters.
Text FileNameOf(const Text& path);

// The extension with its dot, lower-cased: the text from the last dot after the last "\" or
// "/"; empty when there is no such dot. Throws EFileError for a path with invalid characters.
Text LowerExtOf(const Text& path);

// The path without its extension (from the last dot after the last "\" or "/"), followed by
// ext (with its dot; empty removes the extension).
Text ReplaceExt(const Text& path, const Text& ext);

// True when a regular file (not a folder) is at the path, links followed.
bool FileThere(const Text& path);

// Creates the folder and every missing parent. True when a folder is there afterwards.
bool MakeFolder(const Text& path);

// Deletes the file. Never removes a folder. False when the path is invalid, no regular file is
// there, or the deletion fails.
bool EraseFile(const Text& path);

// Removes the folder when it is empty (never its contents). True when it was removed.
bool RemoveFolder(const Text& path);

// The names taken in the folders a batch writes to, names on this system. A name is taken when
// an entry of its folder other than a folder holds it in any case of its ASCII letters, as on
// Windows, where these files live too: a FAT stick, a Windows share and Jw_cad under Wine take
// a.jws and A.JWS for one name. Names are compared on their bytes (FoldedNameBytes in
// platform/NameBytes.h): a Shift JIS name is read as Shift JIS, so the second byte of a
// character (ア is 83 41) is no letter, also where byte pairs of the name read as UTF-8 by
// chance. A link takes its name whatever it leads to, also nothing; a folder takes none (a write
// there fails). A folder is what it is, not how it is spelled: reached through a link, "./" or
// "../x", it is one folder with one set of names. Each folder is read once, when a name in it is
// first asked about, and the batch adds the names it places and finds taken (Add): a name that
// another program takes after the reading is for the placing to find, which never replaces
// anything. In a folder that cannot be read, a file or a link at the name itself takes it.
class TTakenNames {
public:
    bool Taken(const Text& path);
    // A name that is taken now (a result just placed at it, or one found taken when placing).
    void Add(const Text& path);
    // True when `name` is one of the names FreeFileName(path, ...) can give, as this counts
    // names: the path itself or one of its numbered names, in the same folder however spelled,
    // in any case of their letters.
    bool AmongFreeNames(const Text& path, const Text& name);

private:
    struct TFolder {
        bool read = false;
        // The entries' names, folded (FoldedNameBytes).
        std::unordered_set<std::string> folded;
    };
    TFolder& Folder(const Text& folder);
    // What tells folders apart: the folder's device and inode, or, where nothing is at the
    // name, its spelling. Looked up once per spelling.
    const std::string& FolderKey(const Text& folder);

    // Per spelling of a folder, as SystemFolderOf gives it.
    std::unordered_map<Text, std::string> keys_;
    // Per folder (FolderKey).
    std::unordered_map<std::string, TFolder> folders_;
};

// The path itself when its name is not taken (TTakenNames); otherwise the first free name
// among SystemReplaceExt(path, "") + "~" + n + SystemLowerExtOf(path) for n = 1 .. 99999; empty
// when all of those are taken, so that no caller writes over an existing file or link. The first
// form reads the path's folder once for this call; a batch passes its own names.
Text FreeFileName(const Text& path);
Text FreeFileName(const Text& path, TTakenNames& taken);

// Copies source to target (replacing a file of that name) in blocks of 4096 bytes and gives the
// copy the source's access and modification times. Throws EFileError when the source path is
// invalid, no file is there, or it cannot be opened; then nothing is created. Later failures are
// not passed on: a copy that could not be completed (a read error, a write that stored fewer
// bytes than were read, an error on closing) is deleted; a target that could not be created is
// left as it was; a copy whose times could not be set stays. Files here have no creation time
// that could be set, so only the access and modification times are kept.
void CopyFileKeepTimes(const Text& source, const Text& target);

} // namespace tarnuk
