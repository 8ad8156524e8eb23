// Registers the resource records with the stand-in, by the ids the program loads them by.
#include "linux/resource_registration.h"

#include "platform/device.h"
#include "resources/app_resources.h"
#include "resources/resource_ids.h"

namespace quillo {

void registerAppResources() {
    platform::registerString(IDS_APP_TITLE, L"Quillo");
    platform::registerString(IDS_APP_CLASS, L"Quillo");
    platform::registerString(IDS_CATEGORY, L"Category");
    platform::registerString(IDS_MENU, L"Menu");
    platform::registerIcon(IDI_QUILLO, iconImages());
    platform::registerMenuBar(IDR_MENUBAR, menuBarResource());
    platform::registerDialog(IDD_ABOUTBOX, platform::buildDialogTemplate(aboutDialogSpec()));
}

}  // namespace quillo
