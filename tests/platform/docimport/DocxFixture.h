// Word-processor documents made inside a test: a .docx package written with libzip around the
// body XML a test gives, and the pieces of that XML (paragraphs, runs, the three form fields).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zelt::test {

// Writes a .docx package whose document part holds Body inside w:body.
void WriteDocx(const std::filesystem::path& File, const std::string& Body);
// The document part itself, for the parser's own tests.
std::string DocumentXml(const std::string& Body);

std::string Para(const std::string& Runs);
// A run of text, its blanks kept.
std::string TextRun(const std::string& Text);
// A text input: type "regular", "number", "date", "currentDate", "currentTime" or "calculated";
// Result is the field's shown text, which is not the document's.
std::string TextField(const std::string& Type, const std::string& Default = "", int MaxLength = 0,
                      const std::string& Result = "");
std::string CheckBoxField(bool Checked);
// DefaultIndex counts from 0, as the package does; -1 writes none.
std::string DropDownField(const std::vector<std::string>& Entries, int DefaultIndex = -1);

}  // namespace zelt::test
