// Puts in place, once at start-up, what the areas' units reach through interfaces of the lower
// areas: the forms they show, the session's change owners, the document tree's parts, the order
// dialog table.
#pragma once

namespace zelt {

// Safe to call again: each call puts the same pieces in place.
void InstallChartAreas();

}  // namespace zelt
