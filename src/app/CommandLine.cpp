/*
 * Turns the arguments into a list of options in the order given, split into name and value. The
 * argc/argv constructor hands over to the vector one, and the lookups go through Find, which scans
 * from the front and ignores case.
 */
#include "app/CommandLine.h"

#include <cctype>

namespace zelt {

namespace {

bool SameName(const std::string& A, const std::string& B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(A[i])) != std::toupper(static_cast<unsigned char>(B[i])))
            return false;
    return true;
}

}  // namespace

TCommandLine::TCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starts at 1 because argv[0] is the program's own name.
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    *this = TCommandLine(arguments);
}

TCommandLine::TCommandLine(const std::vector<std::string>& Arguments) {
    for (const std::string& argument : Arguments) {
        if (argument.empty()) continue;
        TOption option;
        // The first equals sign splits, so A=B=C gives the name A and the value B=C. An argument
        // such as =X has an empty name and is dropped below.
        auto equals = argument.find('=');
        if (equals == std::string::npos) {
            option.Name = argument;
        } else {
            option.Name = argument.substr(0, equals);
            option.Value = argument.substr(equals + 1);
            option.HasValue = true;
        }
        if (!option.Name.empty()) FOptions.push_back(std::move(option));
    }
}

const TCommandLine::TOption* TCommandLine::Find(const std::string& Name) const {
    for (const TOption& option : FOptions)
        if (SameName(option.Name, Name)) return &option;
    return nullptr;
}

bool TCommandLine::Has(const std::string& Name) const { return Find(Name) != nullptr; }

std::string TCommandLine::Value(const std::string& Name, const std::string& Default) const {
    const TOption* option = Find(Name);
    // Default stands for a missing name; a name given without a value yields "".
    if (!option) return Default;
    return option->Value;
}

std::string TCommandLine::ValueOf(const std::vector<std::string>& Names, const std::string& Default) const {
    // The order of Names decides, not the order on the command line.
    for (const std::string& name : Names)
        if (const TOption* option = Find(name)) return option->Value;
    return Default;
}

}  // namespace zelt
