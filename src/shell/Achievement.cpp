// The definition record has no behaviour; its field list lives in the header.
#include "shell/Achievement.h"
