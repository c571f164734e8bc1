#pragma once

struct DependenciasCorrida;

// One collection run: opens the log and the linked destinations, reads the
// origin chosen by Origen, delivers, closes everything and applies the stop rules.
// The caller never starts a run while another is in progress.
void EjecutaComunicacion(DependenciasCorrida& dep);
