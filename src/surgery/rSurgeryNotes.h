// What the document dialogs ask of surgery: whether a title is a surgery title, the patient's
// cases and the surgery title list of a document class.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

bool IsSurgeryTitle(int TitleIEN);
// "IEN^procedure^date^surgeon", newest first, the date as "mmm dd,yy hh:nn"; "-1^No Cases Found"
// for a patient without cases.
void ListSurgeryCases(rtl::TStrings* Dest);
// The user's short list of the class's report titles (asked again for another class or user), and
// after a list that is not empty its separator and blank rows.
void ListSurgeryTitlesShort(rtl::TStrings* Dest, const std::string& AClassName);
rtl::TStrings& SubSetOfSurgeryTitles(const std::string& StartFrom, int Direction, const std::string& AClassName);

}  // namespace zelt
