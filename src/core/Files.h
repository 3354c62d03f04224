#pragma once

// File names and files. Paths are UTF-16 texts. The path delimiter is "/"; the routines that
// split a path also take "\" as a delimiter, since names stored in drawings come from Windows,
// and FileNameOf cuts a Windows drive prefix ("C:"). Apart from LowerExtOf and the first steps
// of CopyFileKeepTimes, none of them fails: a failure shows as an empty result or false.

#include <stdexcept>

#include "platform/Text.h"

namespace tarnuk {

// The error that LowerExtOf and CopyFileKeepTimes pass to their callers.
class EFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// False for a path that no file can have here: empty or blank (nothing but characters up to
// U+0020), 4096 bytes or longer in UTF-8 (the system's path limit), or holding a character that
// is invalid in paths (see HasInvalidPathChars).
bool IsValidPath(const Text& path);

// True when the path holds U+0000 or a lone surrogate: the one character a file name here cannot
// hold, and a unit that no file name can carry unchanged.
bool HasInvalidPathChars(const Text& path);

// True for a bare file name: one that, joined to a folder, names a file inside that folder and
// exactly that file. Not empty, not "." or "..", no "\", "/" or ":", nothing invalid in paths.
bool IsBareFileName(const Text& name);

// "/".
char16_t PathDelimChar();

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

// The path itself when no file and no link is there; otherwise the first such free name among
// ReplaceExt(path, "") + "~" + n + LowerExtOf(path) for n = 1 .. 99999; empty when all of those
// are taken, so that no caller writes over an existing file or link. A link counts as taken
// whatever it leads to, also nothing; a folder does not (a write there fails).
Text FreeFileName(const Text& path);

// Copies source to target (replacing a file of that name) in blocks of 4096 bytes and gives the
// copy the source's access and modification times. Throws EFileError when the source path is
// invalid, no file is there, or it cannot be opened; then nothing is created. Later failures are
// not passed on: a copy that could not be completed (a read error, a write that stored fewer
// bytes than were read, an error on closing) is deleted; a target that could not be created is
// left as it was; a copy whose times could not be set stays. Files here have no creation time
// that could be set, so only the access and modification times are kept.
void CopyFileKeepTimes(const Text& source, const Text& target);

} // namespace tarnuk
