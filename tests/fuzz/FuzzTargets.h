// The fuzz targets' entry functions, shared by the libFuzzer programs (scripts/fuzz) and the replay
// test of the normal suite, which feeds them every seed and regression case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace zelt::fuzz {

// A property that a target holds for every input did not hold. It is never caught inside a
// target: the fuzzer stops on it as on a crash, and the replay test reports it with the file.
class CheckFailure : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
    throw CheckFailure(std::string(file) + ":" + std::to_string(line) + ": " + condition);
}

// Each takes one input and answers 0; a fault is a CheckFailure, a sanitizer report or a crash.
int ReplyReader(const uint8_t* data, size_t size);  // the client's reply reader and exchange
int HostRequest(const uint8_t* data, size_t size);  // the host's request parser, both framings
int ItemStrings(const uint8_t* data, size_t size);  // the item-string functions
int DateTime(const uint8_t* data, size_t size);     // the server date-time readers and formatter
int DocxReader(const uint8_t* data, size_t size);   // the word-processor document reader
int TemplateFile(const uint8_t* data, size_t size); // the template file reader

}  // namespace zelt::fuzz

// Cheap enough for the fuzzer's inner loop: the message is built only when the check fails.
#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : ::zelt::fuzz::Fail(#condition, __FILE__, __LINE__))
