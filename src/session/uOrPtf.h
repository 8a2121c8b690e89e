// Server calls of the patient's record flags.
#pragma once

#include <string>

#include "platform/rtl/Strings.h"

namespace zelt {

// FlagList holds the patient's active flags and HasFlag says whether there are any.
void HasActiveFlg(rtl::TStrings* FlagList, bool& HasFlag, const std::string& DFN);
// Whether the flags must pop up for this patient now.
bool TriggerPRFPopUp(const std::string& DFN);
// The details of one flag; FlagInfo keeps what it held when the host has none.
void GetActiveFlg(rtl::TStrings* FlagInfo, const std::string& DFN, const std::string& FlagRecordID);
void ClearFlag();

}  // namespace zelt
