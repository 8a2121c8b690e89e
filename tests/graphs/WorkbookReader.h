// Reads a written workbook back: its parts unzipped, the cells of its sheet by reference.
#pragma once

#include <map>
#include <string>

namespace zelt::test {

// One part of a zip package ("xl/worksheets/sheet1.xml"); "" when it is not there.
std::string ZipPart(const std::string& File, const std::string& Name);

struct TSheetCell {
    std::string Value;  // shared strings resolved
    std::string Style;  // the cell's style index, "" for none
};

// The first sheet's cells by reference ("A1"), with the strings it shares resolved.
std::map<std::string, TSheetCell> SheetCells(const std::string& File);
// The number format of a cell style index ("mm/dd/yyyy hh:mm"), "" for none of its own.
std::string StyleFormat(const std::string& File, const std::string& Style);

}  // namespace zelt::test
