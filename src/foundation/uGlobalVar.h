// Flags of the site the main window sets after sign-on.
#pragma once

namespace zelt {

// The site spans the international date line.
inline bool SpansIntlDateLine = false;
// The server has the Camp Vuvedev patch "QB*3.0*393".
inline bool IsVuvedevActive = false;

}  // namespace zelt
