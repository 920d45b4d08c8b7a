// The programs run one after another inside the module; ending one goes back to the chain.
#include "console/terminal/process.h"

#include "console/terminal/web/chain.h"
#include "console/terminal/web/page.h"

namespace console::terminal::process {

// The widget shows UTF-8, and the environment names no locale.
bool locale_utf8() {
  return true;
}

void pause_a_tenth() {
  web::sleep_for(100);
}

void exit_now(int code) {
  throw web::ProgramEnded{code};
}

}  // namespace console::terminal::process
