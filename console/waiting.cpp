// The one place where taking a key and drawing meet.
#include "console/waiting.h"

namespace console {

Taken next_key(Display& display, Keyboard& keyboard, bool wait) {
  for (;;) {
    Taken taken = keyboard.take(false);
    if (taken.what == Take::kNoKey && wait) {
      display.present();
      taken = keyboard.take(true);
    }
    if (taken.what != Take::kRedraw) return taken;
    display.present();
  }
}

}  // namespace console
