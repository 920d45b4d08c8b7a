// The processor time D5 takes while it waits for a key, at the list and at a card.
#pragma once

#include "bench/options.h"
#include "tests/support/proc_reader.h"

namespace bench {

// Over options.wait_ms each.
struct IdleCpu {
  testsupport::CpuTime at_list;
  testsupport::CpuTime at_card;
};

IdleCpu measure_idle_cpu(const Options& options);

}  // namespace bench
