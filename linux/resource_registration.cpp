// Registers the resource records with the stand-in, by the ids the program loads them by.
#include "linux/resource_registration.h"

#include "platform/device/device.h"
#include "resources/app_resources.h"
#include "resources/resource_ids.h"

namespace quillo {

void registerAppResources() {
    for (const StringResource& string : stringResources())
        platform::registerString(string.id, string.text);
    platform::registerIcon(IDI_QUILLO, iconImages());
    platform::registerMenuBar(IDR_MENUBAR, menuBarResource());
    platform::registerDialog(IDD_ABOUTBOX, platform::buildDialogTemplate(aboutDialogTemplate()));
}

}  // namespace quillo
