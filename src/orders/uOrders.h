// The order record as the host returns it, passed with order events to every chart page.
#pragma once

#include <cstdint>
#include <string>

namespace zelt {

class TOrder {
public:
    std::string ID;          // order IEN ";" action
    int DGroup = 0;          // display group
    double OrderTime = 0;
    double StartTime = 0;
    double StopTime = 0;
    int Status = 0;
    int Signature = 0;
    int64_t Provider = 0;
    std::string Text;
    std::string Flags;
};

}  // namespace zelt
