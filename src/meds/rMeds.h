// The medications' server calls: a medication's detail text, and the status groups the lists
// sort medications into.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// A line of the medications tab's lists: the object of its row.
class TMedListRec : public rtl::TObject {
public:
    std::string OrderID;
};

// 2 for a finished status, 1 for one still waiting, 0 for any other (compared in capitals).
int MedStatusGroup(const std::string& Status);
// The detail text of the current patient's medication; valid until the next server call.
rtl::TStrings& DetailMedLM(const std::string& ID);

}  // namespace zelt
