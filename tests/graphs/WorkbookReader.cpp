// Workbook parts read with libzip; the sheet's XML read with regular expressions, which its
// writer's fixed layout allows.
#include "WorkbookReader.h"

#include <zip.h>

#include <memory>
#include <regex>
#include <vector>

namespace zelt::test {

// Pulls parts out of a zipped workbook as text and picks cells and number formats from their XML.
// ZipPart opens the archive anew for each part and answers "" on a failed open, lookup or short
// read, so SheetCells then gives an empty map and StyleFormat gives "". The Style that SheetCells
// stores for a cell is the index to hand to StyleFormat.
std::string ZipPart(const std::string& File, const std::string& Name) {
    int error = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> archive(zip_open(File.c_str(), ZIP_RDONLY, &error), zip_close);
    if (!archive) return "";
    zip_stat_t stat;
    if (zip_stat(archive.get(), Name.c_str(), 0, &stat) != 0) return "";
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> part(zip_fopen(archive.get(), Name.c_str(), 0), zip_fclose);
    if (!part) return "";
    std::string text(static_cast<size_t>(stat.size), '\0');
    if (zip_fread(part.get(), text.data(), stat.size) != static_cast<zip_int64_t>(stat.size)) return "";
    return text;
}

namespace {

// The ampersand must come last: "&amp;lt;" stands for the text "&lt;", and an earlier "&amp;" pass
// would turn it into "<".
std::string Unescaped(std::string Text) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                   {"&apos;", "'"}, {"&amp;", "&"}}) {
        for (size_t at = Text.find(from); at != std::string::npos; at = Text.find(from, at + to.size()))
            Text.replace(at, from.size(), to);
    }
    return Text;
}

}  // namespace

std::map<std::string, TSheetCell> SheetCells(const std::string& File) {
    std::vector<std::string> shared;
    const std::string strings = ZipPart(File, "xl/sharedStrings.xml");
    const std::regex item("<si><t(?: [^>]*)?>([^<]*)</t></si>");
    for (auto it = std::sregex_iterator(strings.begin(), strings.end(), item); it != std::sregex_iterator(); ++it)
        shared.push_back(Unescaped((*it)[1]));
    std::map<std::string, TSheetCell> cells;
    const std::string sheet = ZipPart(File, "xl/worksheets/sheet1.xml");
    // Attributes must come in the order r, s, t. A missing one leaves its group empty, and a
    // self-closing cell does not match, so it gets no entry.
    const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"(?: s=\"([0-9]+)\")?(?: t=\"([a-z]+)\")?>(?:<v>([^<]*)</v>)?</c>");
    for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), cell); it != std::sregex_iterator(); ++it) {
        TSheetCell c{(*it)[4], (*it)[2]};
        if ((*it)[3] == "s") {
            // The value is a position in the shared strings: "2" takes the third, and one past the
            // end shows as "?".
            const size_t index = std::stoul(c.Value);
            c.Value = index < shared.size() ? shared[index] : "?";
        }
        cells[(*it)[1]] = c;
    }
    return cells;
}

std::string StyleFormat(const std::string& File, const std::string& Style) {
    const std::string styles = ZipPart(File, "xl/styles.xml");
    std::map<std::string, std::string> formats;
    const std::regex numFmt("<numFmt numFmtId=\"([0-9]+)\" formatCode=\"([^\"]*)\"/>");
    for (auto it = std::sregex_iterator(styles.begin(), styles.end(), numFmt); it != std::sregex_iterator(); ++it)
        formats[(*it)[1]] = Unescaped((*it)[2]);
    // Counting starts at cellXfs because the cellStyleXfs list before it holds xf entries too,
    // which would shift the index.
    const size_t xfs = styles.find("<cellXfs");
    if (xfs == std::string::npos) return "";
    const std::string list = styles.substr(xfs);
    const std::regex xf("<xf numFmtId=\"([0-9]+)\"");
    int index = 0;
    for (auto it = std::sregex_iterator(list.begin(), list.end(), xf); it != std::sregex_iterator(); ++it, ++index)
        if (std::to_string(index) == Style) return formats.count((*it)[1]) ? formats[(*it)[1]] : "";
    return "";
}

}  // namespace zelt::test
