#include "platform/qt/RasterServices.h"
