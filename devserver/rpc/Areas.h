// The host's own remote procedures, registered area by area in files named like the client's.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "devserver/server/Rpc.h"

namespace devserver {

void RegisterHostProcedures(RpcTable& table);

void RegisterBrokerProcedures(RpcTable& table);

// Reverses the client's sign-on scrambler with the shared pad; nothing when the text cannot be a
// scrambled text.
std::optional<std::string> Descramble(std::string_view scrambled);

}  // namespace devserver
