// Program files on Windows, and the hand-over without exec. The first program of a chain
// stays, waiting, for as long as the chain runs: each hand-over of a later program asks it
// (through a piece of shared memory named by its process id) to start the next program
// once the asking one has ended, so that at most two processes of a chain exist at any
// time, however long the chain; the first program's hand-over starts the next program
// itself. Every program starts with the same console, standard handles, environment,
// current directory and command line, and the chain's exit code is the last program's.
#include "console/terminal/program_file.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <tlhelp32.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "console/terminal/process.h"
#include "console/terminal/windows/chain_request.h"

namespace console::terminal {

namespace {

constexpr std::size_t kHeaderBytes = 28;
// The shared memory of a chain: the length of a request (0 for none), then the request.
constexpr DWORD kChainBytes = 64 * 1024;

std::string chain_name(DWORD pid) {
  return "Local\\dazido-chain-" + std::to_string(pid);
}

DWORD parent_id() {
  DWORD parent = 0;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  const DWORD self = GetCurrentProcessId();
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (entry.th32ProcessID == self) {
      parent = entry.th32ParentProcessID;
      break;
    }
  }
  CloseHandle(snapshot);
  return parent;
}

// The first program, waiting: the console's Ctrl+C and Ctrl+Break are the running
// program's, not an ending of the chain.
BOOL WINAPI while_waiting(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

ExecFailure failure_of(DWORD error) {
  switch (error) {
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
    case ERROR_COMMITMENT_LIMIT:
      return ExecFailure::kOutOfMemory;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_ENVVAR_NOT_FOUND:
      return ExecFailure::kTooBig;
    default:
      return ExecFailure::kBadFormat;
  }
}

// Starts a program of the chain with the same console, handles, environment and folder.
// An internal error of the system (wine gives one now and then when it is busy) is tried
// again a few times: the checking phase has found the file good.
bool start_program(const std::string& path, std::string& line, PROCESS_INFORMATION& running) {
  STARTUPINFOA start{};
  start.cb = sizeof start;
  for (int attempt = 0;; ++attempt) {
    if (CreateProcessA(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &start, &running)) {
      return true;
    }
    if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 4) return false;
    Sleep(20);
  }
}

// A directory as the path formation takes it: "C:\\work" as "/work".
std::string without_drive(std::string dir) {
  if (dir.size() >= 2 && dir[1] == ':') dir.erase(0, 2);
  for (char& ch : dir) {
    if (ch == '\\') ch = '/';
  }
  return dir.empty() ? "/" : dir;
}

std::string full_path(const std::string& of) {
  DWORD n = GetFullPathNameA(of.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::string path(n, '\0');
  n = GetFullPathNameA(of.c_str(), n, path.data(), nullptr);
  if (n == 0 || n >= path.size()) return {};
  path.resize(n);
  return path;
}

}  // namespace

std::string current_directory() {
  return full_path(".");
}

// Every drive letter is Windows' own drive.
core::Drives drives() {
  return core::Drives::kReal;
}

char current_drive() {
  std::string dir = current_directory();
  if (dir.size() >= 2 && dir[1] == ':')
    return static_cast<char>(std::toupper(static_cast<unsigned char>(dir[0])));
  return 'C';
}

std::string drive_directory(char drive) {
  const std::string root{drive, ':', '\\'};
  // A drive that is not there, or not ready (a card reader with no card, say).
  if (GetDriveTypeA(root.c_str()) == DRIVE_NO_ROOT_DIR) return {};
  ULARGE_INTEGER free{};
  if (!GetDiskFreeSpaceExA(root.c_str(), &free, nullptr, nullptr)) return {};
  // The drive's own current directory ("D:" is where the process last stood on D).
  std::string dir = full_path(std::string{drive, ':'});
  return dir.empty() ? std::string() : without_drive(dir);
}

core::Error check_program_file(const std::string& host_path) {
  DWORD attributes = GetFileAttributesA(host_path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return core::Error::kFileNotFound;
  }
  HANDLE file = CreateFileA(host_path.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    switch (GetLastError()) {
      case ERROR_ACCESS_DENIED:
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION:
        return core::Error::kPathFileAccess;
      case ERROR_TOO_MANY_OPEN_FILES:
        return core::Error::kTooManyFiles;
      default:
        return core::Error::kFileNotFound;
    }
  }
  char header[kHeaderBytes];
  DWORD got = 0;
  LARGE_INTEGER size{};
  bool ok = ReadFile(file, header, kHeaderBytes, &got, nullptr) && got == kHeaderBytes &&
            GetFileSizeEx(file, &size);
  CloseHandle(file);
  return ok ? core::Error::kNone : core::Error::kFileNotFound;
}

ExecFailure exec_program(const std::string& host_path, const std::vector<std::string>& args) {
  std::string request = windows::request_bytes({host_path, args});
  if (request.size() + sizeof(DWORD) > kChainBytes) return ExecFailure::kTooBig;

  // A later program of a chain: the first starts the next once this one has ended.
  if (DWORD parent = parent_id(); parent != 0) {
    if (HANDLE chain = OpenFileMappingA(FILE_MAP_WRITE, FALSE, chain_name(parent).c_str())) {
      if (void* at = MapViewOfFile(chain, FILE_MAP_WRITE, 0, 0, kChainBytes)) {
        DWORD length = static_cast<DWORD>(request.size());
        std::memcpy(static_cast<char*>(at) + sizeof length, request.data(), request.size());
        std::memcpy(at, &length, sizeof length);
        FlushViewOfFile(at, 0);
        process::exit_now(0);
      }
      return ExecFailure::kOutOfMemory;
    }
  }

  // The first program of the chain: it starts each program in turn and waits for it.
  HANDLE chain = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kChainBytes,
                                    chain_name(GetCurrentProcessId()).c_str());
  char* shared = chain != nullptr
                     ? static_cast<char*>(MapViewOfFile(chain, FILE_MAP_WRITE, 0, 0, kChainBytes))
                     : nullptr;
  if (shared == nullptr) return ExecFailure::kOutOfMemory;
  SetConsoleCtrlHandler(while_waiting, TRUE);
  windows::ChainRequest next{host_path, args};
  for (;;) {
    std::string line = windows::command_line(next.args);
    PROCESS_INFORMATION running{};
    std::memset(shared, 0, sizeof(DWORD));
    if (!start_program(next.path, line, running)) {
      SetConsoleCtrlHandler(while_waiting, FALSE);
      return failure_of(GetLastError());
    }
    CloseHandle(running.hThread);
    WaitForSingleObject(running.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(running.hProcess, &code);
    CloseHandle(running.hProcess);
    DWORD length = 0;
    std::memcpy(&length, shared, sizeof length);
    if (length == 0 || length > kChainBytes - sizeof length)
      process::exit_now(static_cast<int>(code));
    next = windows::request_from(std::string(shared + sizeof length, length));
  }
}

}  // namespace console::terminal
