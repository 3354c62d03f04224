#include "core/Files.h"

#include "core/NumberText.h"
#include "core/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

#include <cstddef>
#include <string>

namespace tarnuk {

namespace {

constexpr char16_t kDelim = u'/';

// The system's path limit, terminating zero included.
constexpr size_t kPathLimitBytes = 4096;

bool IsDelim(char16_t c) {
    return c == u'\\' || c == u'/';
}

// Position of the last "\" or "/"; npos when there is none.
size_t LastDelim(const Text& path) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsDelim(path[i - 1])) return i - 1;
    return Text::npos;
}

// Start of the extension: the last dot after the last delimiter; npos when there is none.
size_t ExtStart(const Text& path) {
    const size_t dot = path.rfind(u'.');
    if (dot == Text::npos) return Text::npos;
    const size_t delim = LastDelim(path);
    if (delim != Text::npos && delim > dot) return Text::npos;
    return dot;
}

} // namespace

bool HasInvalidPathChars(const Text& path) {
    return HasUnnameableUnits(path);
}

bool IsBareFileName(const Text& name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"\\/:") == Text::npos && !HasUnnameableUnits(name);
}

bool IsValidPath(const Text& path) {
    bool blank = true;
    for (const char16_t u : path)
        if (u > u' ') {
            blank = false;
            break;
        }
    std::string bytes;
    return !blank && NameToBytes(path, bytes) && bytes.size() < kPathLimitBytes;
}

char16_t PathDelimChar() {
    return kDelim;
}

Text WithTrailingDelim(const Text& path) {
    if (!path.empty() && IsDelim(path.back())) return path;
    return path + kDelim;
}

Text FolderOf(const Text& path) {
    if (!IsValidPath(path)) return Text();
    const size_t delim = LastDelim(path);
    return WithTrailingDelim(delim == Text::npos ? Text() : path.substr(0, delim));
}

Text FileNameOf(const Text& path) {
    if (path.empty() || HasInvalidPathChars(path)) return Text();
    const size_t delim = LastDelim(path);
    size_t start = delim == Text::npos ? 0 : delim + 1;
    // A Windows drive prefix: "C:name".
    const char16_t first = path[0];
    const bool letter = (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
    if (start < 2 && path.size() >= 2 && letter && path[1] == u':') start = 2;
    return path.substr(start);
}

Text LowerExtOf(const Text& path) {
    if (HasInvalidPathChars(path)) throw EFileError("Invalid characters in path");
    const size_t dot = ExtStart(path);
    return dot == Text::npos ? Text() : LowerText(path.substr(dot));
}

Text ReplaceExt(const Text& path, const Text& ext) {
    const size_t dot = ExtStart(path);
    return (dot == Text::npos ? path : path.substr(0, dot)) + ext;
}

bool FileThere(const Text& path) {
    return IsValidPath(path) && IsRegularFile(path);
}

bool MakeFolder(const Text& path) {
    return IsValidPath(path) && CreateFolders(path);
}

bool EraseFile(const Text& path) {
    return IsValidPath(path) && RemoveRegularFile(path);
}

bool RemoveFolder(const Text& path) {
    return IsValidPath(path) && RemoveEmptyFolder(path);
}

namespace {

// A name is taken by a file, and by a link whatever it leads to: a write to a link that leads
// nowhere would replace the link.
bool NameTaken(const Text& path) {
    return IsValidPath(path) && (IsRegularFile(path) || IsLink(path));
}

} // namespace

Text FreeFileName(const Text& path) {
    if (!NameTaken(path)) return path;
    // The path names an existing file or link, so it holds no invalid characters and LowerExtOf
    // cannot throw. Every candidate has a lower-case extension.
    const Text stem = ReplaceExt(path, Text()) + u"~";
    const Text ext = LowerExtOf(path);
    for (int32_t n = 1; n <= 99999; ++n) {
        Text candidate = stem + IntToText(n) + ext;
        if (!NameTaken(candidate)) return candidate;
    }
    return Text();
}

void CopyFileKeepTimes(const Text& source, const Text& target) {
    if (!IsValidPath(source)) throw EFileError("File not found");
    switch (CopyFileWithTimes(source, IsValidPath(target) ? target : Text())) {
    case CopyOutcome::SourceMissing:
        throw EFileError("File not found");
    case CopyOutcome::SourceNotOpened:
        throw EFileError("Cannot open file");
    default:
        // What went wrong after the source was opened is not passed on.
        return;
    }
}

} // namespace tarnuk
