/*
 * Supplies PlatformDoor::none() as the fallback, so callers get a usable reference without a null
 * check.
 */
#include "shell/root/ActionDelegate.h"

#include "shell/root/PlatformDoor.h"

PlatformDoor& ActionDelegate::platform() { return PlatformDoor::none(); }

PlatformDoor& platformOf(ActionDelegate* delegate) { return delegate ? delegate->platform() : PlatformDoor::none(); }
