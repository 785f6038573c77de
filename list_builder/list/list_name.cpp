#include "list_name.h"

#include <string>

#include "control_characters.h"

ListText list_name_text(std::string_view name) {
  // A control character always changes the text: it becomes '?', and a C1 control loses a byte.
  std::string printable = controls_as_question_marks(name);
  bool whole = printable == name;
  ListText text = list_text(printable);
  text.whole = text.whole && whole;
  return text;
}
