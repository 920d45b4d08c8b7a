// A chain's requests, and command lines.
#include "console/terminal/windows/chain_request.h"

namespace console::terminal::windows {

std::string request_bytes(const ChainRequest& r) {
  std::string bytes = r.path;
  bytes.push_back('\0');
  for (const std::string& a : r.args) {
    bytes += a;
    bytes.push_back('\0');
  }
  return bytes;
}

ChainRequest request_from(const std::string& bytes) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') {
      parts.emplace_back(bytes, start, i - start);
      start = i + 1;
    }
  }
  ChainRequest r;
  if (parts.empty()) return r;
  r.path = parts.front();
  r.args.assign(parts.begin() + 1, parts.end());
  return r;
}

namespace {
// One argument: as it is where nothing in it needs quoting; otherwise in quotation marks,
// with the backslashes before a quotation mark (or the closing one) doubled.
void append_quoted(std::string& line, const std::string& arg) {
  if (!line.empty()) line.push_back(' ');
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) {
    line += arg;
    return;
  }
  line.push_back('"');
  std::size_t backslashes = 0;
  for (char ch : arg) {
    if (ch == '\\') {
      ++backslashes;
      continue;
    }
    if (ch == '"') backslashes = backslashes * 2 + 1;
    line.append(backslashes, '\\');
    backslashes = 0;
    line.push_back(ch);
  }
  line.append(backslashes * 2, '\\');
  line.push_back('"');
}
}  // namespace

std::string command_line(const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& a : args) append_quoted(line, a);
  return line;
}

}  // namespace console::terminal::windows
