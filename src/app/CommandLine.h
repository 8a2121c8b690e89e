// The program's command line: each argument is a name, or a name, an equals sign and a value.
// Names are compared without regard to case; values are kept as given.
#pragma once

#include <string>
#include <vector>

namespace zelt {

class TCommandLine {
public:
    TCommandLine() = default;
    TCommandLine(int argc, const char* const* argv);
    explicit TCommandLine(const std::vector<std::string>& Arguments);

    // Whether the name was given, with or without a value.
    bool Has(const std::string& Name) const;
    // The value given with the name ("" when none); the first of several wins.
    std::string Value(const std::string& Name, const std::string& Default = "") const;
    // The value of the first of the names that was given (S or SERVER, P or PORT).
    std::string ValueOf(const std::vector<std::string>& Names, const std::string& Default = "") const;

    struct TOption {
        std::string Name;
        std::string Value;
        bool HasValue = false;
    };
    const std::vector<TOption>& Options() const { return FOptions; }

private:
    const TOption* Find(const std::string& Name) const;
    std::vector<TOption> FOptions;
};

}  // namespace zelt
