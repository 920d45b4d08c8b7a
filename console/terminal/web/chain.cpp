// The module's entry: runs the chain's programs one after another from DAZIDO, as exec
// would start each in the process of the last. When the chain ends, the page keeps the
// last screen until a key or a tap asks for the main menu again.
#include "console/terminal/web/chain.h"

#include <array>
#include <string>
#include <vector>

#include "console/terminal/web/page.h"

// The programs' own entry points, each program's main under its own name.
int dazido_program_DAZIDO(int argc, char** argv);
int dazido_program_D5(int argc, char** argv);
int dazido_program_D6(int argc, char** argv);
int dazido_program_D7(int argc, char** argv);
int dazido_program_D8(int argc, char** argv);

namespace console::terminal::web {

namespace {
constexpr std::array<Program, 5> kPrograms{{
    {"/DAZIDO.EXE", dazido_program_DAZIDO},
    {"/D5.EXE", dazido_program_D5},
    {"/D6.EXE", dazido_program_D6},
    {"/D7.EXE", dazido_program_D7},
    {"/D8.EXE", dazido_program_D8},
}};

// Runs the program at `start.host_path` and then every program it hands over to, until
// one ends the chain.
void run_chain(ProgramStarted start) {
  for (;;) {
    const Program* program = program_at(start.host_path);
    if (program == nullptr) return;
    std::vector<std::string> args = std::move(start.args);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    try {
      program->run(static_cast<int>(args.size()), argv.data());
      return;  // a program that returns ends the chain too
    } catch (ProgramStarted& next) {
      start = std::move(next);
    } catch (const ProgramEnded&) {
      return;
    }
  }
}
}  // namespace

const Program* program_at(std::string_view host_path) {
  for (const Program& p : kPrograms) {
    if (p.host_path == host_path) return &p;
  }
  return nullptr;
}

}  // namespace console::terminal::web

int main() {
  using namespace console::terminal::web;
  const std::string first(kPrograms.front().host_path);
  // The first program starts in a task of its own, apart from the module's start, so that
  // the page is not held for both at once.
  sleep_for(0);
  for (;;) {
    run_chain(ProgramStarted{first, {first}});
    wait_for_restart();
  }
}
