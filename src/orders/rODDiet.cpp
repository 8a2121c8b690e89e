#include "orders/rODDiet.h"

#include "broker/QBNet.h"
#include "session/uCore.h"

namespace zelt {

std::string CurrentDietText() {
    rtl::TStringList reply;
    tCallV(&reply, "QBWDYV TXT", {Patient ? Patient->DFN() : std::string()});
    std::string text;
    for (int i = 0; i < reply.Count(); ++i) text += (i ? "\r\n" : "") + reply[i];
    return text;
}

}  // namespace zelt
