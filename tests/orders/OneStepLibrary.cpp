// A one-step administration library for the tests: its version comes from the environment
// (ZELT_TEST_MOB_VERSION), and LaunchMOB writes the two texts it was given, as UTF-8 lines, to the
// file ZELT_TEST_MOB_OUT and answers the number ZELT_TEST_MOB_RESULT.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#define ZELT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::u16string Version;

std::string Utf8(const std::uint16_t* Text) {
    std::string out;
    for (; Text && *Text; ++Text) {
        const char32_t c = *Text;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace

ZELT_EXPORT const std::uint16_t* MOBVersion() {
    const char* version = std::getenv("ZELT_TEST_MOB_VERSION");
    Version.clear();
    for (const char* p = version ? version : "2.0.0.13"; *p; ++p) Version.push_back(static_cast<char16_t>(*p));
    return reinterpret_cast<const std::uint16_t*>(Version.c_str());
}

ZELT_EXPORT void LaunchMOB(const std::uint16_t* Connection, const std::uint16_t* Function, std::int32_t* Result) {
    if (const char* out = std::getenv("ZELT_TEST_MOB_OUT")) {
        std::ofstream file(out);
        file << Utf8(Connection) << "\n" << Utf8(Function) << "\n";
    }
    const char* result = std::getenv("ZELT_TEST_MOB_RESULT");
    *Result = result ? std::atoi(result) : 0;
}
