#pragma once

class Dialogos;
struct Fallo;

// The two boxes of a local-database failure in the person windows: the
// connection warning for the generic failure, else number and description.
void AvisaFalloBase(Dialogos& dialogos, const Fallo& fallo);

// "se ha producido el error " with number and description, as a plain box: how
// the transfers to and from a clock report a failure that ends them.
void AvisaErrorProducido(Dialogos& dialogos, const Fallo& fallo);
