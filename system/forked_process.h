#pragma once

#include <sys/types.h>

#include <string_view>

// What a process forked from the run does first, so that one left behind, held in a read or a
// listing that never returns (a share that stopped answering), holds nothing of the run's.
// POSIX only.

// Closes every descriptor but 3, puts `kept` there, and stdin, stdout and stderr on /dev/null,
// so that the process holds none of the run's files, pipes or terminal (an ExifTool's input
// held open here would never end).
void keep_only(int kept);

// Gives Ctrl+C, a closed terminal, a kill and a broken pipe their default ends again: the run's
// stop handler would end the run's children from here.
void default_stop_signals();

// Ends this process once `parent`, which forked it, ends, where the system can; elsewhere the
// end of what it writes to ends it.
void die_with(pid_t parent);

// Writes all of `text` to `fd`; false once it is read no more.
bool write_all(int fd, std::string_view text);
