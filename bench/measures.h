// The measures, each filling its part of the figures.
#pragma once

#include "bench/figures.h"
#include "bench/launches.h"

namespace bench {

// Bytes and write calls per step, for the programs and the ncurses peer on each terminal.
// Returns what the later measures wait for; throws when the peer's screens are not the
// programs'.
FirstFrames measure_bytes(const Options& options, Figures& figures);

// Time from just before fork to the first frame, and across the hand-over.
void measure_start_times(const Options& options, const FirstFrames& in, Figures& figures);

// Instructions (callgrind) from exec to the first frame and across the hand-over; a note in
// `figures` instead when callgrind is off or valgrind was not found.
void measure_start_instructions(const Options& options, const FirstFrames& in, Figures& figures);

// The processor time D5 of each build takes while it waits options.wait_ms at the list and
// at a card.
void measure_idle_cpu(const Options& options, Figures& figures);

// Peak memory of the programs at their first frames, after a card and over a whole run, and
// of the stand-ins.
void measure_peak_memory(const FirstFrames& in, Figures& figures);

}  // namespace bench
