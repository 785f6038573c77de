#pragma once

// Text with its ASCII capitals in lower case and every other unit as it is, so that names and
// extensions compare alike whatever their letter case (".MXF", ".mxf"): a std::string, or a
// path's native text, which is wide on Windows.
template <class Text>
Text ascii_lower(Text text) {
  for (auto& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<typename Text::value_type>(c - 'A' + 'a');
  return text;
}
