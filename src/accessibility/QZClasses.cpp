/*
 * Passes a component's notifications to an event handler, then to the inherited handling.
 */
#include "accessibility/QZClasses.h"

namespace zelt {

TQZNotificationEventComponent* TQZNotificationEventComponent::NotifyCreate(
    rtl::TComponent* AOwner, TQZNotifyEvent AOnNotifyEvent) {
    return rtl::Create<TQZNotificationEventComponent>(AOwner, std::move(AOnNotifyEvent));
}

void TQZNotificationEventComponent::Notification(rtl::TComponent* AComponent,
                                                 rtl::TOperation Operation) {
    // Calling an empty std::function throws std::bad_function_call, so a component without a
    // handler skips this step.
    if (FOnNotifyEvent) FOnNotifyEvent(AComponent, Operation);
    rtl::TComponent::Notification(AComponent, Operation);
}

}  // namespace zelt
