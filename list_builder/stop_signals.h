#pragma once

// A run stopped by Ctrl+C, a closed terminal or a kill takes with it the ExifTool it started
// and the files it made but has not put in place, so that nothing of it is left running or
// lying beside the list. (On Windows the child's job object ends ExifTool with the program, and
// the next run removes the files.)

// The process group to end with the run, or 0 for none.
void end_with_run(int process_group);

// A file to remove if the run is stopped, until it is forgotten: a slot number, or -1 when
// every slot is taken (the next run then removes the file).
int remove_with_run(const char* path);
void forget_on_stop(int slot);
