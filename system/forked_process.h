#pragma once

#include <signal.h>

// A process forked from the run for one piece of work, so that a call that never returns (a
// read or a listing on a share that stopped answering) holds only it. POSIX only.

// Called first in the process just forked: it then holds nothing of the run that one left
// behind must not hold (the run's files and pipes; its standard input, output and errors go to
// /dev/null), `keep` becomes its descriptor 3, the stop signals' handlers are reset and `mask`
// restored, and it is in a group of its own that dies with the run.
void leave_the_run(int keep, const sigset_t& mask);
