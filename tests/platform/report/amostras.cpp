#include "amostras.h"
