/*
 * Writes an output under a temporary name in the target's folder and moves it over the target at
 * the end, or opens an existing device directly. look_at_output() settles which of the two it is,
 * open() creates the file and enters its name in a slot, and end_temporary() moves or deletes the
 * file and frees the slot. The slots are atomic because Windows runs the console handler on a
 * thread of its own, while the program goes on.
 */
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "io/file_name.h"
#include "io/staged_output.h"

namespace zuk {
namespace {

// The longest file name, in UTF-16 units: "." + the final name's first
// units + "." + the process number and a count.
constexpr std::size_t longest_name = 255;

// The temporary files alive now, for the console's Ctrl+C and close events.
constexpr int slot_count = 8;
std::atomic<const wchar_t*> temporaries[slot_count];

BOOL WINAPI remove_temporaries(DWORD) {
    for (std::atomic<const wchar_t*>& slot : temporaries) {
        // The file was opened for deleting: it goes once its handle closes, as the process ends.
        if (const wchar_t* name = slot.load(); name != nullptr) DeleteFileW(name);
    }
    return FALSE;  // the default handler then ends the process
}

// The static's initializer installs the handler once, on the first call. A slot keeps the pointer
// and no copy, so the string must stay unchanged until forget_temporary(). With all 8 slots taken
// the result is -1, and the handler doesn't know of that file.
int register_temporary(const wchar_t* name) {
    static const bool installed = SetConsoleCtrlHandler(remove_temporaries, TRUE) != 0;
    (void)installed;
    for (int i = 0; i < slot_count; ++i) {
        const wchar_t* empty = nullptr;
        // Test and store are one step, so two threads can't claim the same slot.
        if (temporaries[i].compare_exchange_strong(empty, name)) return i;
    }
    return -1;
}

void forget_temporary(int slot) {
    if (slot >= 0) temporaries[slot].store(nullptr);
}

// Takes over the handle: closing the stream later closes it too, and on failure it is already
// closed here, so callers must not close it.
std::FILE* stream_of(HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    if (fd == -1) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE* stream = _fdopen(fd, "wb");
    if (stream == nullptr) _close(fd);
    return stream;
}

// For the target out\a.wad, process 1234 and attempt 0 this gives out\.a.wad.1234-0. The tail has
// 7 units there, which leaves 255 - 1 - 7 = 247 for the name.
std::wstring temporary_name(const std::wstring& target, unsigned attempt) {
    // The colon counts as a separator so that C:a.wad keeps its drive.
    const std::size_t slash = target.find_last_of(L"\\/:");
    const std::wstring folder = slash == std::wstring::npos ? L"" : target.substr(0, slash + 1);
    std::wstring name = slash == std::wstring::npos ? target : target.substr(slash + 1);
    const std::wstring tail = L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(attempt);
    const std::size_t room = longest_name - 1 - tail.size();
    if (name.size() > room) {
        name.resize(room);
        // Never half of a character outside the Basic Multilingual Plane.
        if (!name.empty() && name.back() >= 0xD800 && name.back() <= 0xDBFF) name.pop_back();
    }
    return folder + L"." + name + tail;
}

}  // namespace

output_place look_at_output(const char* path) {
    output_place place;
    place.target = path;
    // Backup semantics let a directory be opened as well, so that it is classed as other and not
    // as absent.
    const HANDLE file = CreateFileW(file_path(path).c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return place;
    BY_HANDLE_FILE_INFORMATION info;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
    CloseHandle(file);
    if (!disk) {
        place.existing = existing_file::other;
        return place;
    }
    place.existing = existing_file::regular;
    place.identity = {true, true, info.dwVolumeSerialNumber,
                      static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow};
    place.write_protected = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    return place;
}

bool staged_output::open(const output_place& place) {
    discard();
    target_ = place.target;
    const std::wstring target = file_path(target_.c_str()).native();
    if (place.existing == existing_file::other) {
        const HANDLE device = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (device == INVALID_HANDLE_VALUE) return false;
        stream_ = stream_of(device);
        return stream_ != nullptr;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring name = temporary_name(target, attempt);
        // CREATE_NEW never opens a file that is already there; a taken name moves on to the next
        // count. Sharing deletion lets DeleteFileW() work on the name while this handle is open.
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            return false;
        }
        temporary_ = name;
        slot_ = register_temporary(temporary_.c_str());
        stream_ = stream_of(file);
        // The handle is closed by now, so discard() has only the file to delete and the slot to
        // free.
        if (stream_ == nullptr) discard();
        return stream_ != nullptr;
    }
    return false;
}

bool staged_output::end_temporary(bool keep) {
    if (keep) {
        const std::wstring target = file_path(target_.c_str()).native();
        // A read-only file, replaced with --force, must give up the attribute first.
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
            SetFileAttributesW(target.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
        }
        // Both names are in one folder, so this is a rename and needs no copy between volumes.
        keep = MoveFileExW(temporary_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!keep) DeleteFileW(temporary_.c_str());
    // The slot points into temporary_, so it is emptied before the string is cleared.
    forget_temporary(slot_);
    slot_ = -1;
    temporary_.clear();
    return keep;
}

}  // namespace zuk
