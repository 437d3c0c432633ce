// The exit status of qzchart and its error line on standard error.
#pragma once

#include <string>

namespace qz::cli {

inline constexpr int kExitFile = 1;   // a file could not be read or written
inline constexpr int kExitUsage = 2;  // a bad command line

// Prints "qzchart: MESSAGE" on standard error as one line and returns status. Line breaks, tabs and
// every other control character in it are shown escaped (\n, \t, \x1B, \u009B), as are bytes that are
// no UTF-8 (\xFF).
int Fail(int status, const std::string& message);

// Prints "qzchart: warning: MESSAGE" the same way, when there is a message; the command goes on.
void Warn(const std::string& message);

// Prints "qzchart: note: MESSAGE" the same way: something the user should know that is no fault (an
// option that won over what the atlas gave).
void Note(const std::string& message);

}  // namespace qz::cli
