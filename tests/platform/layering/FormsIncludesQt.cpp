#include "platform/qt/DesktopServices.h"
