/*
 * Resolves a delegate's platform door, falling back to PlatformDoor::none() for a null delegate.
 */
#include "shell/ActionDelegate.h"

#include "shell/PlatformDoor.h"

PlatformDoor& ActionDelegate::platform() { return PlatformDoor::none(); }

PlatformDoor& platformOf(ActionDelegate* delegate) { return delegate ? delegate->platform() : PlatformDoor::none(); }
