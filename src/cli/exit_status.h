// The exit status of qzchart and its error line on standard error.
#pragma once

#include <string>

namespace qz::cli {

inline constexpr int kExitFile = 1;   // a file could not be read or written
inline constexpr int kExitUsage = 2;  // a bad command line

// Prints "qzchart: MESSAGE" on standard error as one line (line breaks inside are shown as \n) and
// returns status.
int Fail(int status, const std::string& message);

// Prints "qzchart: warning: MESSAGE" the same way, when there is a message; the command goes on.
void Warn(const std::string& message);

// Prints "qzchart: note: MESSAGE" the same way: something the user should know that is no fault (an
// option that won over what the atlas gave).
void Note(const std::string& message);

}  // namespace qz::cli
