// Server calls of consult requests.
#include "consults/rConsults.h"

#include "broker/QBNet.h"

namespace zelt {

std::string GetConsultOrderIEN(int ConsultIEN) {
    return sCallV("QBQQCN GET ORDER NUMBER", {ConsultIEN});
}

}  // namespace zelt
