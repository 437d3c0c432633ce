// The interpretation library: numbered sections of plain 8-bit text files in the folder INT, read one
// section at a time and marked up for plain text, LaTeX or HTML.
#pragma once

#include <string>

namespace qz::reports {

enum MarkupMode {
    Plain = 0,               // the title
    PlainUpper = 1,          // the title in upper case
    LatexSection = 2,        // \section{title}
    LatexSubsection = 3,     // \subsection{title}
    LatexSubsubsection = 4,  // \subsubsection{title}
    LatexBold = 5,           // {\bf title}
    HtmlH1 = 6,              // <h1>title</h1>, paragraphs opened with <p>
    HtmlH2 = 7,
    HtmlH3 = 8,
    HtmlBold = 9,   // <b>title</b>
    ShowPath = 10,  // the file's full path, an empty line, then the title
};

// Reads one section of a library file named as the reports name it ("INT\la-s.txt") and returns its
// title and body reflowed for the mode: paragraphs joined into lines and separated by "\r\n\r\n" (plus
// "<p>" in the HTML modes). A file that cannot be opened gives the line
// "Can't open file INT\la-s.txt, error = 2!!!\r\n" (2 missing, 3 bad path, 5 access denied, 0 other);
// a section the file does not hold gives "Can't find section 7 in file INT\la-s.txt!!!\r\n".
std::string ReadInterpretation(const std::string& relativeName, int section, int mode);

// The folder that holds the library: $QZ_INT_DIR, else INT beside the executable, else share/qz/INT
// beside the executable's folder, else the data folder of the installation.
std::string LibraryFolder();

// The full path of a library file named as the reports name it.
std::string LibraryPath(const std::string& relativeName);

}  // namespace qz::reports
