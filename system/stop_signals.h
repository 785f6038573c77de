#pragma once

// A run stopped by Ctrl+C, a closed terminal or a kill takes with it every ExifTool it started
// and the files it made but has not put in place, so that nothing of it is left running or
// lying beside the list. On Windows the same holds for Ctrl+C, Ctrl+Break and the closing of the
// console window; a kill there ends ExifTool through its job object, and the next run removes
// the files.

#ifdef _WIN32
using StopGroup = void*;  // the job object that holds ExifTool
using StopFile = void*;   // the file's handle, opened with the right to delete it
using StopRead = void*;   // an event that the reading thread sets once its read has returned
#else
using StopGroup = int;         // the process group of ExifTool, or of a process reading a clip
using StopFile = const char*;  // the file's path
using StopRead = int;          // a socket that reads its end once the process reading a clip is gone
#endif

// A group of the run's processes to end with the run, until it is forgotten: a slot number, or -1
// when every slot is taken. A group forgotten is ended no more; one given once the run is ending
// (end_children) is ended at once.
int end_with_run(StopGroup group);
void forget_group(int slot);

// Ends every child's group that is held now, and every one given from now on: the run stops.
void end_children();

// True once the run stops (end_children): a wait for a child, which may never end, ends too.
bool run_is_ending();

// A child that was ended but did not die, as one held in a read that never returns (a share
// that stopped answering), and is left behind. It dies once the read returns.
void leave_behind(StopGroup group);
// A read of a clip's own file apart from the run's threads (in a process of its own on POSIX,
// on a thread of its own on Windows), which may outlive the wait for it: it is counted from
// here on until it is seen to have ended. The handle is the stop's from here on, which closes
// it once the read has ended.
void count_read(StopRead read);
#ifdef _WIN32
// Begins a read made on a thread of its own: an event, counted (count_read) until the thread sets
// it as its read returns, and then closes it; nothing where none could be made.
StopRead count_thread_read();
// Ends a read that count_thread_read began.
void end_thread_read(StopRead read);
#endif
// How many reads the system still holds: children left behind that have not died yet, and
// reads of a clip's own file (count_read) that have not ended.
int reads_held();
// The line that a stop prints as the run's last where a child it ended does not die or a read
// still holds; at an orderly end the program says it itself (reads_held). Set once, before any
// child starts.
void say_when_held(const char* line);

// A file to remove if the run is stopped, until it is forgotten: a slot number, or -1 when
// every slot is taken (the next run then removes the file). A file is forgotten before it is
// renamed or closed.
int remove_with_run(StopFile file);
void forget_on_stop(int slot);
