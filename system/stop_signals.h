#pragma once

// A run stopped by Ctrl+C, a closed terminal or a kill takes with it the ExifTool it started
// and the files it made but has not put in place, so that nothing of it is left running or
// lying beside the list. On Windows the same holds for Ctrl+C, Ctrl+Break and the closing of the
// console window; a kill there ends ExifTool through its job object, and the next run removes
// the files.

#ifdef _WIN32
using StopGroup = void*;  // the job object that holds ExifTool
using StopFile = void*;   // the file's handle, opened with the right to delete it
#else
using StopGroup = int;         // ExifTool's process group
using StopFile = const char*;  // the file's path
#endif

// What to end with the run, or 0 for nothing.
void end_with_run(StopGroup group);

// A file to remove if the run is stopped, until it is forgotten: a slot number, or -1 when
// every slot is taken (the next run then removes the file). A file is forgotten before it is
// renamed or closed.
int remove_with_run(StopFile file);
void forget_on_stop(int slot);
