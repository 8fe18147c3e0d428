/*
 * Creates the component with its own parameter set, owned through fParams.
 */
#include "icc/QuiveraIO.h"

TQuiveraIO::TQuiveraIO(TComponent* AOwner) : TComponent(AOwner), fParams(std::make_unique<TIOParams>(this)) {}
