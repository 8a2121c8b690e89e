// What the checkers read of a text: its words, the addresses and paths among them, its sentence
// units, and its readability figures. Offsets are bytes of the UTF-8 text.
#pragma once

#include <cstddef>
#include <string>

namespace rtl {

struct TWordToken {
    size_t Start = 0;
    size_t Length = 0;
    std::string Text;
    bool HasDigit = false;
    bool HasLetter = false;
    bool AllUpper = false;  // two letters or more, none of them lower case
};

// The next word that starts at or after From and ends by To: letters and digits with apostrophes
// inside (a hyphen parts two words). False when there is none.
bool NextWord(const std::string& Text, size_t From, size_t To, TWordToken& Word);

// The text between blanks around Pos, without the punctuation that ends a sentence or encloses it.
std::string RunAround(const std::string& Text, size_t Pos);
// A web or mail address, or a file path.
bool IsAddressOrPath(const std::string& Run);

// A sentence, or a line that holds none (a heading such as "S:", a list of values), which stands
// alone so that it does not run into the next sentence.
struct TTextUnit {
    size_t Start = 0;
    size_t Length = 0;
    bool Sentence = false;  // worth a grammar check
    size_t End() const { return Start + Length; }
};

// The unit that begins at the first non-blank at or after From; false at the end of the text.
bool NextUnit(const std::string& Text, size_t From, TTextUnit& Unit);

struct TReadability {
    int Words = 0;
    int Sentences = 0;
    int Syllables = 0;
    double ReadingEase = 0;  // Flesch
    double GradeLevel = 0;   // Flesch-Kincaid
};
TReadability Readability(const std::string& Text);
int CountSyllables(const std::string& Word);

// Characters (code points) in the bytes [From, To).
int CharCount(const std::string& Text, size_t From, size_t To);

}  // namespace rtl
