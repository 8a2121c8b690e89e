// Server calls of consult services and procedures for the lists that choose one.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// The consult services with their synonyms, names in mixed case (IEN^name lines), for a purpose
// (1: the services a template or order may use).
rtl::TStrings& LoadServiceListWithSynonyms(int Purpose);
// The same for forwarding one consult.
rtl::TStrings& LoadServiceListWithSynonyms(int Purpose, int ConsultIEN);
// One page of the procedures for a long list; piece 4 begins with the procedure's IEN and ";".
rtl::TStrings& SubSetOfProcedures(const std::string& StartFrom, int Direction);

}  // namespace zelt
