#pragma once

// True when the setup runs in a console window of its own, which closes as the setup ends (it
// was started by a double-click); false in a terminal or a cmd window that started it, and with
// input from a pipe or a file.
bool console_of_its_own();
