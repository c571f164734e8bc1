#pragma once

#include <QString>

struct ContextoCorrida;
struct Fallo;

enum class TrasFallo
{
    Sigue,
    Detiene
};

// The run's failure handler: logs the failure by its number and says whether
// the run goes on with its next step or stops (a generic failure before any
// Orvo or Q73Win connection was attempted). On Detiene it marks the run stopped.
TrasFallo ManejaFallo(ContextoCorrida& ctx, const Fallo& fallo);
