// The checking phase reports through the ordinary error report; after it there is no way
// back to the running program.
#include "console/hand_over.h"

#include "console/core/program_path.h"
#include "console/terminal/process.h"
#include "console/terminal/program_file.h"
#include "console/terminal/signals.h"
#include "console/terminal/standard_output.h"

namespace console {

using core::Error;

void HandOver::run_program(std::string_view name, std::uint16_t call_offset) {
  const char current = terminal::current_drive();
  const char drive = core::named_drive(name, current);
  core::ProgramPath path =
      core::make_program_path(name, terminal::drive_directory(drive), terminal::drives(), current);
  if (path.error != Error::kNone) endings_.report_error(path.error, call_offset);
  if (path.wildcard) endings_.report_error(Error::kBadFileName, call_offset);
  if (Error e = terminal::check_program_file(path.host_path); e != Error::kNone) {
    endings_.report_error(e, call_offset);
  }

  // From here on there is no way back to the running program.
  display_.out().end_line();
  display_.shut_down();
  terminal::signals::restore_found();
  std::vector<std::string> args{path.host_path};
  args.insert(args.end(), arguments_.begin(), arguments_.end());
  switch (terminal::exec_program(path.host_path, args)) {
    case terminal::ExecFailure::kOutOfMemory:
      terminal::process::exit_now(8);
    case terminal::ExecFailure::kTooBig:
      terminal::standard_output::write(core::loader_message("R6007", "- bad environment on exec"));
      break;
    case terminal::ExecFailure::kBadFormat:
      terminal::standard_output::write(core::loader_message("R6006", "- bad format on exec"));
      break;
  }
  terminal::process::exit_now(255);
}

}  // namespace console
