#include "icc/QuiveraIO.h"

TQuiveraIO::TQuiveraIO() : fParams(std::make_unique<TIOParams>(this)) {}
