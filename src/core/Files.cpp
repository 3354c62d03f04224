#include "core/Files.h"

#include "core/NumberText.h"
#include "core/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/NameBytes.h"

#include <cstddef>
#include <string>
#include <utility>

namespace tarnuk {

namespace {

constexpr char16_t kDelim = u'/';

// The system's path limit, terminating zero included.
constexpr size_t kPathLimitBytes = 4096;

// Which delimiters a kind of name has: a name on this system "/" only, a stored Windows path
// "\\" as well.
enum class TNameKind { System, Stored };

bool IsDelim(char16_t c, TNameKind kind) {
    return c == u'/' || (kind == TNameKind::Stored && c == u'\\');
}

// Position of the last delimiter; npos when there is none.
size_t LastDelim(const Text& path, TNameKind kind) {
    for (size_t i = path.size(); i > 0; --i)
        if (IsDelim(path[i - 1], kind)) return i - 1;
    return Text::npos;
}

// Start of the extension: the last dot after the last delimiter; npos when there is none.
size_t ExtStart(const Text& path, TNameKind kind) {
    const size_t dot = path.rfind(u'.');
    if (dot == Text::npos) return Text::npos;
    const size_t delim = LastDelim(path, kind);
    if (delim != Text::npos && delim > dot) return Text::npos;
    return dot;
}

Text TrailingDelimOf(const Text& path, TNameKind kind) {
    if (!path.empty() && IsDelim(path.back(), kind)) return path;
    return path + kDelim;
}

Text FolderPartOf(const Text& path, TNameKind kind) {
    if (!IsValidPath(path)) return Text();
    const size_t delim = LastDelim(path, kind);
    return TrailingDelimOf(delim == Text::npos ? Text() : path.substr(0, delim), kind);
}

Text LowerExtPartOf(const Text& path, TNameKind kind) {
    if (!IsNameable(path)) throw EFileError("Invalid characters in path");
    const size_t dot = ExtStart(path, kind);
    return dot == Text::npos ? Text() : LowerText(path.substr(dot));
}

// The text after the last delimiter and, in a stored Windows path, after a drive prefix ("C:").
Text FileNamePartOf(const Text& path, TNameKind kind) {
    if (path.empty() || !IsNameable(path)) return Text();
    const size_t delim = LastDelim(path, kind);
    size_t start = delim == Text::npos ? 0 : delim + 1;
    const char16_t first = path[0];
    const bool letter = (first >= u'A' && first <= u'Z') || (first >= u'a' && first <= u'z');
    if (kind == TNameKind::Stored && start < 2 && path.size() >= 2 && letter && path[1] == u':')
        start = 2;
    return path.substr(start);
}

Text WithExtPart(const Text& path, const Text& ext, TNameKind kind) {
    const size_t dot = ExtStart(path, kind);
    return (dot == Text::npos ? path : path.substr(0, dot)) + ext;
}

} // namespace

bool IsBareFileName(const Text& name) {
    return !name.empty() && name != u"." && name != u".." &&
           name.find_first_of(u"\\/:") == Text::npos && IsNameable(name);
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

Text SystemWithTrailingDelim(const Text& path) {
    return TrailingDelimOf(path, TNameKind::System);
}

Text SystemFolderOf(const Text& path) {
    return FolderPartOf(path, TNameKind::System);
}

Text SystemFileNameOf(const Text& path) {
    return FileNamePartOf(path, TNameKind::System);
}

Text SystemLowerExtOf(const Text& path) {
    return LowerExtPartOf(path, TNameKind::System);
}

Text SystemReplaceExt(const Text& path, const Text& ext) {
    return WithExtPart(path, ext, TNameKind::System);
}

Text WithTrailingDelim(const Text& path) {
    return TrailingDelimOf(path, TNameKind::Stored);
}

Text FolderOf(const Text& path) {
    return FolderPartOf(path, TNameKind::Stored);
}

Text FileNameOf(const Text& path) {
    return FileNamePartOf(path, TNameKind::Stored);
}

Text LowerExtOf(const Text& path) {
    return LowerExtPartOf(path, TNameKind::Stored);
}

Text ReplaceExt(const Text& path, const Text& ext) {
    return WithExtPart(path, ext, TNameKind::Stored);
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

const std::string& TTakenNames::FolderKey(const Text& folder) {
    const auto found = keys_.find(folder);
    if (found != keys_.end()) return found->second;
    uint64_t device = 0, inode = 0;
    std::string key;
    if (EntryIdentity(folder, device, inode)) {
        key = "i" + std::to_string(device) + ":" + std::to_string(inode);
    } else {
        std::string bytes;
        NameToBytes(folder, bytes);
        key = "s" + bytes;
    }
    return keys_.emplace(folder, std::move(key)).first->second;
}

TTakenNames::TFolder& TTakenNames::Folder(const Text& folder) {
    const std::string& key = FolderKey(folder);
    const auto found = folders_.find(key);
    if (found != folders_.end()) return found->second;
    TFolder& names = folders_[key];
    names.read = ForEachFolderEntry(folder, TEntryKinds::NoFolders, [&](std::string_view entry) {
        names.folded.insert(FoldedNameBytes(entry));
    });
    return names;
}

bool TTakenNames::Taken(const Text& path) {
    const Text folder = SystemFolderOf(path);
    const Text name = SystemFileNameOf(path);
    if (folder.empty() || name.empty()) return NameTaken(path);
    const TFolder& names = Folder(folder);
    // A folder that could not be read has only the batch's own names to match; the name itself is
    // looked at.
    return names.folded.contains(FoldedNameBytes(name)) || (!names.read && NameTaken(path));
}

void TTakenNames::Add(const Text& path) {
    const Text folder = SystemFolderOf(path);
    const Text name = SystemFileNameOf(path);
    if (!folder.empty() && !name.empty()) Folder(folder).folded.insert(FoldedNameBytes(name));
}

bool TTakenNames::AmongFreeNames(const Text& path, const Text& name) {
    const Text folder = SystemFolderOf(path);
    const Text own = SystemFileNameOf(path);
    const Text file = SystemFileNameOf(name);
    if (folder.empty() || own.empty() || file.empty()) return false;
    if (FolderKey(folder) != FolderKey(SystemFolderOf(name))) return false;
    const std::string folded = FoldedNameBytes(file);
    if (folded == FoldedNameBytes(own)) return true;
    // A numbered name: FreeFileName's stem, "~", a number 1..99999 and the lower-case extension.
    // Names that fold alike have their digits, "~" and "." at the same places.
    const Text stem = SystemReplaceExt(own, Text()) + u"~";
    const Text ext = SystemLowerExtOf(own);
    if (file.size() <= stem.size() + ext.size()) return false;
    const Text number = file.substr(stem.size(), file.size() - stem.size() - ext.size());
    if (number.size() > 5 || number[0] == u'0') return false;
    for (const char16_t c : number)
        if (c < u'0' || c > u'9') return false;
    return FoldedNameBytes(stem + number + ext) == folded;
}

Text FreeFileName(const Text& path) {
    TTakenNames taken;
    return FreeFileName(path, taken);
}

Text FreeFileName(const Text& path, TTakenNames& taken) {
    if (!taken.Taken(path)) return path;
    // A taken name is a valid path (TTakenNames takes no other), so SystemLowerExtOf cannot
    // throw. Every candidate has a lower-case extension.
    const Text ext = SystemLowerExtOf(path);
    const Text stem = SystemReplaceExt(path, Text()) + u"~";
    for (int32_t n = 1; n <= 99999; ++n) {
        Text candidate = stem + IntToText(n) + ext;
        if (!taken.Taken(candidate)) return candidate;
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
