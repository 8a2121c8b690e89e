// What the main window's alert walk makes of an alert: the page its follow-up opens, whether the
// user may remove it by hand, and the forwarding dialog it opens from the Next button's popup.
#pragma once

#include <functional>
#include <string>

namespace zelt {

// The page ID the walk opens for a follow-up code (44 reads the package from the alert data);
// CT_UNKNOWN for a code the walk does not know.
int AlertPageOf(int FollowUp, const std::string& AlertData);
// The alert type named in the removal question; '' for alerts that are not removed by hand.
std::string RemovableAlertType(int FollowUp);

// Opens the forwarding dialog for an alert (XQAID ^ alert text); the alert list puts it in place.
using TAlertForwarder = std::function<void(const std::string& Item)>;
TAlertForwarder SetAlertForwarder(TAlertForwarder Forward);

}  // namespace zelt
