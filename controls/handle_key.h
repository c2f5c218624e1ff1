// The one-key commands.
#pragma once

// "a" to "z" become "A" to "Z"; every other code is unchanged.
inline char UpCase(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads one waiting key into LastKey and applies it; P and Q act later, through LastKey.
void HandleKey();
