#include "reminders/uReminderTemplates.h"

namespace zelt {

namespace {
// made on first use: the services may be put in place before this unit's statics are
TRemTemplateServices& Installed() {
    static TRemTemplateServices services;
    return services;
}
}  // namespace

void SetRemTemplateServices(TRemTemplateServices Services) { Installed() = std::move(Services); }

const TRemTemplateServices& RemTemplateServices() { return Installed(); }

void RemStripScreenReaderCodes(std::string& Text) {
    if (Installed().StripScreenReaderCodes) Installed().StripScreenReaderCodes(Text);
}

}  // namespace zelt
