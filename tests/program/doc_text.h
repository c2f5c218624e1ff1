// The tree's documents as the tests read them: a file by its path from the top, one section of
// it, its words with every run of blanks one space.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace doc_text {

inline std::string SourceFile(const std::string& rel) {
  std::ifstream in(std::string(LUMATREL_SOURCE_DIR) + "/" + rel);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text from the first `from` to the next `to` after it; empty when `from` is missing.
inline std::string Between(const std::string& text, const std::string& from,
                           const std::string& to) {
  const size_t start = text.find(from);
  if (start == std::string::npos) return "";
  const size_t end = text.find(to, start + from.size());
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Runs of blanks and line ends as one space, and the man page's "\-" as "-", so a phrase
// broken over lines is found whole.
inline std::string Words(const std::string& text) {
  std::string words;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '-') continue;
    if (c == ' ' || c == '\n' || c == '\t') {
      if (!words.empty() && words.back() != ' ') words += ' ';
    } else {
      words += c;
    }
  }
  return words;
}

}  // namespace doc_text
