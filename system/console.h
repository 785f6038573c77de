#pragma once

#include <optional>
#include <string>
#include <string_view>

// Prints a line of text (UTF-8) on the console, its control characters as '?'.
void console_print(std::string_view line);

// Prints the prompt without a line end and reads the answer, its line end removed and nothing
// else: nothing when the input has ended.
std::optional<std::string> console_read(std::string_view prompt);

// The one-second pause after the program's messages.
void console_pause();

// True when both input and output are an interactive console, where a line can be rewritten.
bool console_interactive();

// Shows a progress line in place of the one shown before, its control characters as '?' and
// cut to what fits the console's width; an empty line erases it.
void console_progress(std::string_view line);

// Prints a line that is more than the dialogue (a word about a clip, a list put beside another,
// a warning): a window that closes as the program ends waits for it to be read
// (console_hold_if_noticed).
void console_notice(std::string_view line);

// At an orderly end: when a notice was printed and the console window is the program's own,
// asks for Enter as console_hold_on_error does, so that the last words stay on screen.
void console_hold_if_noticed();

// At an end for an error: when the console window is the program's own, which closes as the
// program ends (it was started by a double-click), asks for Enter first so that the message can
// be read. Started from a terminal or with input from a pipe or a file, it does nothing.
void console_hold_on_error();

// Names the program in its console window's title bar.
void console_title(std::string_view title);
