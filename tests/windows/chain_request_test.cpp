// The hand-over's bookkeeping: a request read back as it was written, and command lines
// that Windows' own splitting (CommandLineToArgvW, as the C runtimes split them) reads back
// into the same arguments, blanks, quotation marks and backslashes included.
#include "console/terminal/windows/chain_request.h"

#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, whose types it uses.
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

using console::terminal::windows::ChainRequest;
using console::terminal::windows::command_line;
using console::terminal::windows::request_bytes;
using console::terminal::windows::request_from;

std::vector<std::string> split_by_windows(const std::string& line) {
  std::wstring wide(line.begin(), line.end());
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(wide.c_str(), &count);
  std::vector<std::string> args;
  for (int i = 0; i < count; ++i) {
    std::wstring a = argv[i];
    args.emplace_back(a.begin(), a.end());
  }
  LocalFree(argv);
  return args;
}

TEST(ChainRequest, ReadsBackAsWritten) {
  const ChainRequest cases[] = {
      {"Z:/tmp/x/D5.EXE", {"Z:/tmp/x/D5.EXE"}},
      {"C:/PROG/DAZIDO.EXE", {"C:/PROG/DAZIDO.EXE", "one", "", "two words", "a\"b"}},
      {"", {}},
  };
  for (const ChainRequest& r : cases) EXPECT_EQ(request_from(request_bytes(r)), r) << r.path;
}

TEST(ChainRequest, CommandLinesSplitBackIntoTheSameArguments) {
  const std::vector<std::vector<std::string>> cases = {
      {"C:/PROG/D5.EXE"},
      {"C:/My Programs/D5.EXE", "--flag"},
      {"D5.EXE", "two words", "", "tab\there"},
      {"D5.EXE", "a\"quote", "\"", "ends in a backslash\\", "back\\\\slashes \\\"and quote"},
      {"D5.EXE", "C:\\dir\\", "\\\\server\\share"},
  };
  for (const auto& args : cases) {
    const std::string line = command_line(args);
    EXPECT_EQ(split_by_windows(line), args) << line;
  }
}

}  // namespace
