#include "platform/hosts/real/text_view.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/console/code_page_437.h"

namespace platform {

void TextView::SetSize(int rows, int cols) {
  rows_ = std::max(rows, 1);
  cols_ = std::clamp(cols, 1, kTextColumns);
  valid_ = false;
}

// A terminal with fewer rows than the screen shows the part with the cursor in it.
int TextView::TopFor(const TextScreen& screen) const {
  if (rows_ >= kTextRows) return 0;
  return std::clamp(screen.row - rows_ + 1, 0, kTextRows - rows_);
}

int TextView::LeftFor(const TextScreen& screen) const {
  return std::max(0, screen.col - (cols_ - 1));
}

char TextView::Wanted(const TextScreen& screen, int row, int col) const {
  const int model_col = col + (row == screen.row ? LeftFor(screen) : 0);
  return model_col < kTextColumns ? screen.cells[row][model_col] : ' ';
}

void TextView::AppendCell(char c, std::string& out) const {
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) {
    out.push_back(c);
  } else if (utf8_) {
    AppendCp437Utf8(byte, out);
  } else {
    out.push_back(byte == 0 ? ' ' : '?');
  }
}

void TextView::AppendMove(int row, int col, std::string& out) const {
  char seq[24];
  const int n = std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", row - top_ + 1, col + 1);
  out.append(seq, static_cast<size_t>(n));
}

void TextView::AppendCursor(const TextScreen& screen, std::string& out) const {
  AppendMove(screen.row, std::min(screen.col - LeftFor(screen), cols_ - 1), out);
}

std::string TextView::Redraw(const TextScreen& screen) {
  top_ = TopFor(screen);
  std::string out = "\x1b[H\x1b[2J";
  for (auto& row : shown_) row.fill(' ');
  const int last_row = std::min(kTextRows, top_ + rows_);
  for (int r = top_; r < last_row; ++r) {
    int end = cols_;
    while (end > 0 && Wanted(screen, r, end - 1) == ' ') --end;
    if (end == 0) continue;
    AppendMove(r, 0, out);
    for (int c = 0; c < end; ++c) {
      shown_[r][c] = Wanted(screen, r, c);
      AppendCell(shown_[r][c], out);
    }
  }
  AppendCursor(screen, out);
  valid_ = true;
  return out;
}

std::string TextView::Update(const TextScreen& screen) {
  if (!valid_ || TopFor(screen) != top_) return Redraw(screen);
  std::string out;
  const int last_row = std::min(kTextRows, top_ + rows_);
  for (int r = top_; r < last_row; ++r) {
    for (int c = 0; c < cols_;) {
      if (Wanted(screen, r, c) == shown_[r][c]) {
        ++c;
        continue;
      }
      AppendMove(r, c, out);
      for (; c < cols_ && Wanted(screen, r, c) != shown_[r][c]; ++c) {
        shown_[r][c] = Wanted(screen, r, c);
        AppendCell(shown_[r][c], out);
      }
    }
  }
  AppendCursor(screen, out);
  return out;
}

bool LocaleIsUtf8() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    value = std::getenv(name);
    if (value != nullptr && *value != '\0') break;
    value = nullptr;
  }
  if (value == nullptr) return false;
  std::string codeset;
  for (const char* p = value; *p != '\0' && *p != '@'; ++p) {
    if (*p != '-')
      codeset.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(*p))));
  }
  return codeset.find("utf8") != std::string::npos;
}

}  // namespace platform
