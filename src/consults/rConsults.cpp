// Server calls of consult requests.
#include "consults/rConsults.h"

#include "broker/QBNet.h"
#include "session/uChangeOwners.h"

namespace zelt {

std::string GetConsultOrderIEN(int ConsultIEN) {
    return sCallV("QBQQCN GET ORDER NUMBER", {ConsultIEN});
}

std::string GetServiceIEN(const std::string& ORIEN) { return sCallV("QBQQCN GET SERVICE IEN", {ORIEN}); }

std::string GetProcedureIEN(const std::string& ORIEN) { return sCallV("QBQQCN GET PROC IEN", {ORIEN}); }

namespace {

class TConsultChangeOwner : public IConsultChangeOwner {
public:
    std::string ConsultOrderIEN(int ConsultIEN) override { return GetConsultOrderIEN(ConsultIEN); }
};

}  // namespace

void RegisterConsultChangeOwner() {
    static TConsultChangeOwner owner;
    SetConsultChangeOwner(&owner);
}

}  // namespace zelt
