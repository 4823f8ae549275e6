#include "platform/raster/Image.h"
