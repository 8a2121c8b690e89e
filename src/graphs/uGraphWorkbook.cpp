// The graph data workbook on libxlsxwriter.
#include "graphs/uGraphWorkbook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/rtl/ScopeExit.h"

namespace zelt {

namespace {

// Characters, not bytes, make a column's width.
size_t Characters(const std::string& Text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are passed over, so a two-byte letter
    // such as "é" counts once.
    for (unsigned char c : Text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The library reports errors by return code; this turns them into the exception callers expect,
// with What naming the step that failed.
void Check(lxw_error Error, const char* What) {
    if (Error != LXW_NO_ERROR) throw EGraphWorkbook(std::string(What) + ": " + lxw_strerror(Error));
}

// The file exists, empty and private, before the library writes into it: the patient's data are
// never readable by others, not even while it is written.
void PrepareFile(const std::string& FileName) {
    const int fd = ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) throw EGraphWorkbook(std::strerror(errno));
    // The mode given to open applies only to a file it creates, so an existing file with wider
    // rights is narrowed here, after it was emptied and before any data go in.
    const bool isPrivate = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (!isPrivate) throw EGraphWorkbook(std::strerror(error));
}

// Frees the book when an exception leaves WriteGraphWorkbook early. The result of the close is
// dropped because an error is already on its way.
struct TWorkbookCloser {
    void operator()(lxw_workbook* Book) const {
        if (Book) workbook_close(Book);
    }
};

}  // namespace

// Working byte by byte is sound in UTF-8, since "&" never occurs inside a longer character. "A &
// B" becomes "A && B".
std::string WorkbookPageText(const std::string& Text) {
    std::string result;
    for (char c : Text) {
        result += c;
        if (c == '&') result += '&';
    }
    return result;
}

void WriteGraphWorkbook(const std::string& FileName, const TWorkbookSheet& Sheet) {
    if (FileName.empty()) throw EGraphWorkbook("no file name");
    // The section codes are added after the doubling, or their own "&" would be doubled and shown
    // as text.
    const std::string header = Sheet.CenterHeader.empty() ? "" : "&C" + WorkbookPageText(Sheet.CenterHeader);
    std::string footer = Sheet.LeftFooter.empty() ? "" : "&L" + WorkbookPageText(Sheet.LeftFooter);
    if (Sheet.PageNumbers) footer += "&RPage &P of &N";
    // Both lengths are checked before PrepareFile empties the target, so a text that is too long
    // leaves an existing file as it was. A centre header of 250 bytes comes to 252 with its code
    // and passes.
    if (header.size() > WorkbookPageTextLimit) throw EGraphWorkbook("the page header is too long");
    if (footer.size() > WorkbookPageTextLimit) throw EGraphWorkbook("the page footer is too long");
    PrepareFile(FileName);
    // a workbook that could not be finished is no workbook: nothing half-written stays behind
    bool finished = false;
    rtl::TScopeExit unfinished([&FileName, &finished] {
        if (!finished) std::remove(FileName.c_str());
    });

    // Declared after the guard, so on an exception the book is closed first, which may still write
    // the file, and the file is removed afterwards. The other order could leave one behind.
    std::unique_ptr<lxw_workbook, TWorkbookCloser> book(workbook_new(FileName.c_str()));
    if (!book) throw EGraphWorkbook("the workbook could not be made");
    // A null name lets the library choose its default sheet name.
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), Sheet.Name.empty() ? nullptr : Sheet.Name.c_str());
    if (!sheet) throw EGraphWorkbook("the sheet name is not valid: " + Sheet.Name);
    lxw_format* dateTime = workbook_add_format(book.get());
    format_set_num_format(dateTime, "mm/dd/yyyy hh:mm");
    lxw_format* dateOnly = workbook_add_format(book.get());
    format_set_num_format(dateOnly, "mm/dd/yyyy");

    // The library takes inches, 72 points each, so 36 points become 0.5; -1 keeps its default for
    // the other sides.
    if (Sheet.TopMarginPoints > 0) worksheet_set_margins(sheet, -1, -1, Sheet.TopMarginPoints / 72.0, -1);
    if (!header.empty()) Check(worksheet_set_header(sheet, header.c_str()), "page header");
    if (!footer.empty()) Check(worksheet_set_footer(sheet, footer.c_str()), "page footer");

    size_t columns = Sheet.Heading.size();
    // Rows may be longer than the heading, so the widest one sets the size and widths[c] stays in
    // range below.
    for (const TWorkbookRow& row : Sheet.Rows) columns = std::max(columns, row.size());
    std::vector<size_t> widths(columns, 0);
    for (size_t c = 0; c < Sheet.Heading.size(); ++c) widths[c] = Characters(Sheet.Heading[c]);
    const lxw_row_t first = Sheet.Heading.empty() ? 0 : 1;
    for (size_t r = 0; r < Sheet.Rows.size(); ++r) {
        const TWorkbookRow& row = Sheet.Rows[r];
        const auto at = static_cast<lxw_row_t>(first + r);
        for (size_t c = 0; c < row.size(); ++c) {
            const TWorkbookCell& cell = row[c];
            const auto col = static_cast<lxw_col_t>(c);
            if (cell.IsDate) {
                // A day count without a fraction is midnight: 45000.0 is shown as a date only,
                // 45000.25 with 06:00. The widths 10 and 16 below are the lengths of the two
                // formats.
                const bool midnight = cell.Date == static_cast<double>(static_cast<long long>(cell.Date));
                Check(worksheet_write_number(sheet, at, col, cell.Date, midnight ? dateOnly : dateTime), "a date");
                widths[c] = std::max<size_t>(widths[c], midnight ? 10 : 16);
            } else if (!cell.Text.empty()) {
                Check(worksheet_write_string(sheet, at, col, cell.Text.c_str(), nullptr), "a text");
                widths[c] = std::max(widths[c], Characters(cell.Text));
            }
        }
    }
    for (size_t c = 0; c < columns; ++c)
        Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   std::min<double>(255, static_cast<double>(widths[c]) + 2), nullptr),
              "a column width");
    if (!Sheet.Heading.empty()) {
        // the heading and rows as one plain table, its range ending at the last row written
        std::vector<lxw_table_column> heads(Sheet.Heading.size());
        std::vector<lxw_table_column*> list;
        for (size_t c = 0; c < Sheet.Heading.size(); ++c) {
            heads[c] = lxw_table_column{};
            heads[c].header = const_cast<char*>(Sheet.Heading[c].c_str());
            list.push_back(&heads[c]);
        }
        // The library reads the columns up to this null entry.
        list.push_back(nullptr);
        lxw_table_options options{};
        options.style_type = LXW_TABLE_STYLE_TYPE_LIGHT;
        options.style_type_number = 1;
        options.columns = list.data();
        // a table needs a row below its heading
        const auto last = static_cast<lxw_row_t>(std::max<size_t>(1, Sheet.Rows.size()));
        Check(worksheet_add_table(sheet, 0, 0, last, static_cast<lxw_col_t>(Sheet.Heading.size() - 1), &options),
              "the table");
    }
    // workbook_close writes the file and frees the book even when it fails, so release gives up
    // ownership first to avoid a second close. The call is made here because the closer would lose
    // the error.
    const lxw_error closed = workbook_close(book.release());
    if (closed != LXW_NO_ERROR) throw EGraphWorkbook(lxw_strerror(closed));
    finished = true;
}

}  // namespace zelt
