// Older documents converted to .docx by the office suite: a child process started with an argument
// list (no shell), headless, with a profile of its own in a throwaway folder and macros off, so
// that neither a running office session nor the document's own code takes part.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/docimport/DocImport.h"
#include "platform/rtl/SysUtils.h"
#include "platform/shell/Shell.h"

namespace rtl {

namespace {

namespace fs = std::filesystem;

// A path as a file URL, every byte outside the unreserved set escaped.
std::string FileUrl(const fs::path& Path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file://";
    for (unsigned char c : Path.string()) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' || c == '-' ||
            c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += std::string("%") + hex[c >> 4] + hex[c & 15];
    }
    return out;
}

// The profile's settings: the strictest macro security, and macros not run at all.
constexpr const char* ProfileSettings =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"MacroSecurityLevel\" "
    "oor:op=\"fuse\"><value>3</value></prop></item>\n"
    "<item oor:path=\"/org.openoffice.Office.Common/Security/Scripting\"><prop oor:name=\"DisableMacrosExecution\" "
    "oor:op=\"fuse\"><value>true</value></prop></item>\n"
    "</oor:items>\n";

std::string LastLines(const std::string& Output) {
    std::string text = TrimRight(Output);
    if (text.size() > 400) text = "..." + text.substr(text.size() - 400);
    return text;
}

// A folder of its own under the system's temporary folder, removed with what it holds.
class TScratch {
public:
    TScratch() {
        const fs::path base = fs::temp_directory_path();
        std::random_device random;
        for (int attempt = 0; attempt < 20 && FPath.empty(); ++attempt) {
            const fs::path p = base / ("zelt-docimport-" + std::to_string(random()));
            std::error_code ec;
            if (fs::create_directory(p, ec)) FPath = p;
        }
        if (FPath.empty()) throw EDocImportError("No folder could be made for the document's conversion.");
        fs::permissions(FPath, fs::perms::owner_all, fs::perm_options::replace);
    }
    ~TScratch() {
        std::error_code ec;
        fs::remove_all(FPath, ec);
    }
    TScratch(const TScratch&) = delete;
    TScratch& operator=(const TScratch&) = delete;
    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

}  // namespace

std::string DocumentConverter() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        // only absolute folders: a relative one would find a program in whatever folder is current
        if (!dir.empty() && dir[0] == '/') {
            const fs::path candidate = fs::path(dir) / "soffice";
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        start = end + 1;
    }
    return {};
}

std::string ConvertToDocx(const std::string& FileName, const std::string& OutFolder, int TimeLimitMs) {
    const std::string program = DocumentConverter();
    if (program.empty())
        throw EDocImportError("Documents of this kind are converted by the office suite (soffice), which is not installed.");
    std::error_code ec;
    const fs::path source = fs::absolute(FileName, ec);
    if (ec || !fs::is_regular_file(source, ec)) throw EDocImportError("The document " + FileName + " could not be found.");
    const fs::path out = fs::absolute(OutFolder, ec);
    const fs::path profile = out / "profile";
    fs::create_directories(profile / "user", ec);
    {
        std::ofstream settings(profile / "user" / "registrymodifications.xcu", std::ios::binary);
        settings << ProfileSettings;
        if (!settings) throw EDocImportError("The converter's settings could not be written.");
    }
    const std::vector<std::string> arguments = {
        "--headless", "--invisible", "--nologo", "--norestore", "--nolockcheck", "--nodefault",
        "-env:UserInstallation=" + FileUrl(profile),
        "--convert-to", "docx:MS Word 2007 XML",
        "--outdir", out.string(),
        source.string(),  // absolute, so never read as an option
    };
    TProcess process;
    if (!process.Start(program, arguments, out.string()))
        throw EDocImportError("The office suite (" + program + ") could not be started to convert the document.");
    if (!process.WaitForExit(TimeLimitMs)) {
        process.Terminate(2000);
        throw EDocImportError("The document's conversion did not end within " + std::to_string(TimeLimitMs / 1000) +
                              " seconds.");
    }
    const std::string output = LastLines(process.ReadOutput());
    const fs::path converted = out / (source.stem().string() + ".docx");
    if (process.ExitCode() != 0 || !fs::is_regular_file(converted, ec))
        throw EDocImportError("The office suite could not convert the document" +
                              (output.empty() ? std::string(".") : ":\r\n" + output));
    return converted.string();
}

TWordDocument ReadWordDocument(const std::string& FileName, int TimeLimitMs) {
    if (SameText(fs::path(FileName).extension().string(), ".docx")) return ReadDocx(FileName);
    TScratch scratch;
    return ReadDocx(ConvertToDocx(FileName, scratch.Path().string(), TimeLimitMs), true);
}

}  // namespace rtl
