#pragma once

#include <string>
#include <string_view>

// Text from outside (names, tag values, answers) with every control character as '?': C0, DEL
// and the C1 controls (U+0080 to U+009F in UTF-8, among them NEL, which Unicode-aware tools take
// for a line break). A terminal would take them for commands, and a list for line breaks.
std::string controls_as_question_marks(std::string_view text);
