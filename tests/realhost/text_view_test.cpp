// The terminal's picture of the text screen, read back through a small terminal model (cursor
// addressing, clear, one cell per character, wrapping off): after every step it must show the
// text screen cut to the terminal's size, whatever that size is.
#include "platform/hosts/real/text_view.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/console/code_page_437.h"

namespace platform {
namespace {

// A terminal with auto-wrap off: what it shows after the bytes it was sent.
class Terminal {
 public:
  Terminal(int rows, int cols)
      : rows_(rows), cols_(cols), cells_(rows, std::vector<std::string>(cols, " ")) {}

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b') {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences are expected";
        size_t end = i + 2;
        while (end < bytes.size() && (std::isdigit(bytes[end]) || bytes[end] == ';')) ++end;
        ASSERT_LT(end, bytes.size());
        Csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      const auto lead = static_cast<unsigned char>(bytes[i]);
      ASSERT_GE(lead, 0x20) << "a control character reached the terminal";
      const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      Put(bytes.substr(i, n));
      i += n;
    }
  }

  // Row r as shown, one string per cell.
  std::vector<std::string> Row(int r) const { return cells_[r]; }
  int row() const { return row_; }
  int col() const { return col_; }

 private:
  void Csi(const std::string& params, char final) {
    std::vector<int> n;
    size_t start = 0;
    while (start <= params.size()) {
      size_t semi = params.find(';', start);
      if (semi == std::string::npos) semi = params.size();
      n.push_back(semi > start ? std::stoi(params.substr(start, semi - start)) : 0);
      start = semi + 1;
    }
    if (final == 'H') {
      row_ = std::clamp((n.size() > 0 && n[0] > 0 ? n[0] : 1) - 1, 0, rows_ - 1);
      col_ = std::clamp((n.size() > 1 && n[1] > 0 ? n[1] : 1) - 1, 0, cols_ - 1);
    } else if (final == 'J') {
      ASSERT_EQ(n[0], 2);
      for (auto& r : cells_) r.assign(cols_, " ");
    } else {
      FAIL() << "unexpected CSI " << params << final;
    }
  }

  void Put(const std::string& glyph) {
    cells_[row_][col_] = glyph;
    if (col_ < cols_ - 1) ++col_;  // wrapping off: the last column takes what comes
  }

  int rows_, cols_;
  std::vector<std::vector<std::string>> cells_;
  int row_ = 0, col_ = 0;
};

std::string Glyph(char c, bool utf8) {
  std::string s;
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x20 && byte < 0x7F) return std::string(1, c);
  if (!utf8) return byte == 0 ? " " : "?";
  AppendCp437Utf8(byte, s);
  return s;
}

// The terminal shows the text screen's cells cut to its size, the rows around the cursor when
// it has fewer, and the cursor where the screen's is; when that is beyond the last column, the
// cursor's row from as far right as puts the cursor on the last column, so what was typed just
// before it shows.
void ExpectShows(const Terminal& term, const TextScreen& screen, int rows, int cols, bool utf8,
                 const std::string& step) {
  const int shown_rows = std::min(rows, kTextRows);
  const int top = rows >= kTextRows ? 0 : std::clamp(screen.row - rows + 1, 0, kTextRows - rows);
  const int left = std::max(0, screen.col - (cols - 1));
  for (int r = 0; r < shown_rows; ++r) {
    const int from = top + r == screen.row ? left : 0;
    std::vector<std::string> want(cols, " ");
    for (int c = 0; c < std::min(cols, kTextColumns - from); ++c) {
      want[c] = Glyph(screen.cells[top + r][from + c], utf8);
    }
    ASSERT_EQ(term.Row(r), want) << step << ": terminal row " << r;
  }
  EXPECT_EQ(term.row(), screen.row - top) << step;
  EXPECT_EQ(term.col(), std::min(screen.col, cols - 1)) << step;
}

struct SizeCase {
  int rows, cols;
};

class TextViewSize : public ::testing::TestWithParam<SizeCase> {};

// Intro, a prompt longer than a narrow terminal, typing that wraps past column 80, erasing back
// over the row boundary, a byte beyond ASCII, a scroll at the last row, a clear.
TEST_P(TextViewSize, TheTerminalAlwaysShowsTheTextScreenCutToItsSize) {
  const auto [rows, cols] = GetParam();
  for (bool utf8 : {true, false}) {
    Terminal term(rows, cols);
    TextView view;
    view.SetSize(rows, cols);
    view.SetUtf8(utf8);
    TextScreen screen;
    auto step = [&](const std::string& what) {
      term.Feed(view.Update(screen));
      ExpectShows(term, screen, rows, cols, utf8, what + (utf8 ? " (UTF-8)" : " (ASCII)"));
    };
    auto write = [&](const std::string& text) {
      for (char c : text) screen.Put(c);
    };
    term.Feed(view.Redraw(screen));
    write("Lumatrel");
    screen.NewLine();
    step("intro");
    for (int i = 0; i < 9; ++i) screen.NewLine();
    write("Enter a FILENAME, including extension (ie FENRO.VOC) >");
    step("prompt");
    for (char c : std::string("sine.bin-and-a-name-long-enough-to-wrap\xc3\xa9")) {
      screen.Put(c);
      step(std::string("typed ") + c);
    }
    for (int i = 0; i < 30; ++i) {
      screen.Back();
      screen.Put(' ');
      screen.Back();
      step("erased " + std::to_string(i));
    }
    for (int i = 0; i < 20; ++i) screen.NewLine();
    write("after a scroll");
    step("scrolled");
    screen.Clear();
    term.Feed(view.Redraw(screen));
    ExpectShows(term, screen, rows, cols, utf8, "cleared");
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextViewSize,
                         ::testing::Values(SizeCase{25, 80}, SizeCase{24, 80}, SizeCase{50, 132},
                                           SizeCase{25, 40}, SizeCase{10, 30}, SizeCase{1, 1}),
                         [](const auto& p) {
                           return std::to_string(p.param.rows) + "x" + std::to_string(p.param.cols);
                         });

// What a user sees at the prompt in a narrow terminal: the end of the prompt and the name typed
// so far, the cursor after it on the last column.
TEST(TextView, ANarrowTerminalShowsTheNameBeingTyped) {
  const std::string prompt = "Enter a FILENAME, including extension (ie FENRO.VOC) >";
  struct Case {
    int cols;
    const char* typed;
    const char* row;  // the cursor's row, trailing blanks left out
    int col;
  } cases[] = {
      {80, "sine.bin", "Enter a FILENAME, including extension (ie FENRO.VOC) >sine.bin", 62},
      {55, "", "Enter a FILENAME, including extension (ie FENRO.VOC) >", 54},
      {40, "sine.bin", "ding extension (ie FENRO.VOC) >sine.bin", 39},
      {30, "sine.bin", "sion (ie FENRO.VOC) >sine.bin", 29},
      {20, "x", "n (ie FENRO.VOC) >x", 19},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    for (int i = 0; i < 10; ++i) screen.NewLine();
    TextView view;
    view.SetSize(25, c.cols);
    Terminal term(25, c.cols);
    term.Feed(view.Redraw(screen));
    for (char ch : prompt + c.typed) {
      screen.Put(ch);
      term.Feed(view.Update(screen));
    }
    std::string row;
    for (const std::string& cell : term.Row(10)) row += cell;
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.row) << c.cols << " columns";
    EXPECT_EQ(term.row(), 10);
    EXPECT_EQ(term.col(), c.col) << c.cols << " columns";
  }
}

// A resize: the next redraw is for the new size, and the whole screen is back once it is wide
// enough again.
TEST(TextView, ARedrawAfterAResizeShowsTheScreenForTheNewSize) {
  TextScreen screen;
  for (char c : std::string("Enter a FILENAME, including extension (ie FENRO.VOC) >sine.bin")) {
    screen.Put(c);
  }
  TextView view;
  view.SetSize(25, 40);
  Terminal narrow(25, 40);
  narrow.Feed(view.Redraw(screen));
  ExpectShows(narrow, screen, 25, 40, true, "narrow");
  view.SetSize(25, 80);
  Terminal wide(25, 80);
  wide.Feed(view.Update(screen));  // a size change makes the update a redraw
  ExpectShows(wide, screen, 25, 80, true, "wide again");
}

TEST(LocaleIsUtf8, TheFirstLocaleVariableSetDecides) {
  struct Case {
    const char *lc_all, *lc_ctype, *lang;
    bool utf8;
  } cases[] = {
      {nullptr, nullptr, "C.UTF-8", true},
      {nullptr, nullptr, "en_US.utf8", true},
      {nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {nullptr, nullptr, "C", false},
      {nullptr, nullptr, nullptr, false},
      {"C", nullptr, "en_US.UTF-8", false},
      {"", "en_GB.UTF-8", "C", true},
      {nullptr, "POSIX", "C.UTF-8", false},
      {nullptr, nullptr, "en_US.ISO-8859-1", false},
  };
  std::vector<std::pair<const char*, std::string>> saved;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
  }
  for (const auto& c : cases) {
    auto set = [](const char* name, const char* value) {
      if (value == nullptr) {
        unsetenv(name);
      } else {
        setenv(name, value, 1);
      }
    };
    set("LC_ALL", c.lc_all);
    set("LC_CTYPE", c.lc_ctype);
    set("LANG", c.lang);
    EXPECT_EQ(LocaleIsUtf8(), c.utf8)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
        << (c.lang ? c.lang : "-");
  }
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  unsetenv("LANG");
  for (const auto& [name, value] : saved) setenv(name, value.c_str(), 1);
}

}  // namespace
}  // namespace platform
