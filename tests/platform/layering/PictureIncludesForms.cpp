#include "platform/forms/Form.h"
