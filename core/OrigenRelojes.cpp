#include "OrigenRelojes.h"

#include "ContextoCorrida.h"

void OrigenRelojes(ContextoCorrida& ctx)
{
    // Reading the clocks joins here; until then the run reads nothing from them.
    Q_UNUSED(ctx);
}
