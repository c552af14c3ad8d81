// The folder's files are opened relative to its handle with NtCreateFile,
// the way Windows itself resolves a name below an open folder, and with
// FILE_OPEN_REPARSE_POINT, so that a symbolic link or a junction in the
// folder is looked at as what it is and never followed. A rename stays
// relative to the folder's handle too.
#include "io/output_directory.h"

#include <windows.h>
#include <winternl.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "io/checked_calls.h"
#include "io/file_name.h"

namespace zuk {
namespace {

constexpr ULONG share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A name below the folder, opened with `access` as `disposition` says; null
// when it can't.
HANDLE open_below(std::intptr_t folder, const std::wstring& name, ACCESS_MASK access,
                  ULONG disposition, ULONG options, NTSTATUS* result = nullptr) {
    UNICODE_STRING text;
    text.Buffer = const_cast<PWSTR>(name.c_str());
    text.Length = static_cast<USHORT>(name.size() * sizeof(wchar_t));
    text.MaximumLength = text.Length;
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &text, OBJ_CASE_INSENSITIVE,
                               reinterpret_cast<HANDLE>(folder), nullptr);
    IO_STATUS_BLOCK status;
    HANDLE file = nullptr;
    const NTSTATUS done =
        NtCreateFile(&file, access | SYNCHRONIZE, &attributes, &status, nullptr,
                     FILE_ATTRIBUTE_NORMAL, share_all, disposition,
                     options | FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (result != nullptr) *result = done;
    return done >= 0 ? file : nullptr;
}

std::wstring wide(const std::string& name) { return file_path(name.c_str()).native(); }

}  // namespace

output_directory::~output_directory() {
    if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool output_directory::open(const char* path, io_failure& failure) {
    path_ = path;
    const std::filesystem::path folder = file_path(path);
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) std::filesystem::create_directories(folder, error);
    if (call_fails(io_call::open, path)) {
        failure = failed_now(io_call::open);
        return false;
    }
    const HANDLE handle =
        CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_ADD_FILE, share_all,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // The reason a message gives, as errno says it on the other systems.
        const DWORD why = GetLastError();
        errno = why == ERROR_ACCESS_DENIED                                   ? EACCES
                : why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? ENOENT
                : why == ERROR_DIRECTORY                                     ? ENOTDIR
                                                                             : EIO;
        failure = failed_now(io_call::open);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(handle, &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        CloseHandle(handle);
        errno = ENOTDIR;
        failure = failed_now(io_call::open);
        return false;
    }
    handle_ = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

directory_entry output_directory::look(const std::string& name) const {
    NTSTATUS result = 0;
    const HANDLE file =
        open_below(handle_, wide(name), FILE_READ_ATTRIBUTES, FILE_OPEN, 0, &result);
    if (file == nullptr) {
        const bool none =
            result == static_cast<NTSTATUS>(0xC0000034L) ||  // STATUS_OBJECT_NAME_NOT_FOUND
            result == static_cast<NTSTATUS>(0xC000003AL);    // STATUS_OBJECT_PATH_NOT_FOUND
        return {none ? entry_kind::none : entry_kind::other, {}};
    }
    directory_entry entry{entry_kind::other, {}};
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        entry.kind = entry_kind::device;
    } else if (GetFileInformationByHandle(file, &info)) {
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            entry.kind = entry_kind::link;
        } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            entry.kind = entry_kind::folder;
        } else {
            entry = {entry_kind::regular,
                     {true, true, info.dwVolumeSerialNumber,
                      static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow}};
        }
    }
    CloseHandle(file);
    return entry;
}

std::intptr_t output_directory::make_file(const std::string& name) const {
    const HANDLE file =
        open_below(handle_, wide(name), GENERIC_WRITE, FILE_CREATE, FILE_NON_DIRECTORY_FILE);
    return file == nullptr ? -1 : reinterpret_cast<std::intptr_t>(file);
}

bool output_directory::rename_file(const std::string& from, const std::string& to,
                                   bool replace) const {
    const HANDLE file = open_below(handle_, wide(from), DELETE, FILE_OPEN, FILE_NON_DIRECTORY_FILE);
    if (file == nullptr) return false;
    // The new name relative to the folder's handle, as the system's own call
    // takes it (the Win32 one would make it a path of the working folder).
    const std::wstring name = wide(to);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFORMATION) +
                                      name.size() * sizeof(wchar_t));
    auto* info = reinterpret_cast<FILE_RENAME_INFORMATION*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = reinterpret_cast<HANDLE>(handle_);
    info->FileNameLength = static_cast<ULONG>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), info->FileNameLength);
    IO_STATUS_BLOCK status;
    const NTSTATUS done = NtSetInformationFile(
        file, &status, info, static_cast<ULONG>(buffer.size()), FileRenameInformation);
    CloseHandle(file);
    return done >= 0;
}

void output_directory::remove_file(const std::string& name) const {
    const HANDLE file = open_below(handle_, wide(name), DELETE, FILE_OPEN,
                                   FILE_NON_DIRECTORY_FILE | FILE_DELETE_ON_CLOSE);
    if (file != nullptr) CloseHandle(file);
}

std::string output_directory::path_of(const std::string& name) const {
    return path_.ends_with('/') || path_.ends_with('\\') ? path_ + name : path_ + "/" + name;
}

}  // namespace zuk
