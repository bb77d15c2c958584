// The layer's UTF-8 helpers moved to the public os2/utf8.h.
#include "os2/utf8.h"
