// The Tools menu's command lines: a site command read as a program and its arguments, so that it is
// started with an argument list and what the chart puts into it stays one argument each.
#pragma once

#include <string>
#include <vector>

namespace zelt {

struct TToolCommand {
    std::string Program;
    std::vector<std::string> Arguments;
};

// The program is the text within leading double quotes, or else the first word; the rest is split
// at blanks, where double quotes hold blanks inside one argument (the quotes themselves go).
TToolCommand SplitToolCommand(const std::string& CommandLine);

// How a tool's program is opened: started as a program, opened as a web page (http and https
// only), opened as a document, or refused (any other address scheme).
enum class TToolTarget { Program, WebPage, Document, Refused };
TToolTarget ToolTargetOf(const std::string& Program);

}  // namespace zelt
