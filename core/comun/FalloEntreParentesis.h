#pragma once

#include <QString>

struct Fallo;

// "-2147467259(description)." : the number with no blank, then the description
// in parentheses. The form of the console's database boxes.
QString FalloEntreParentesis(const Fallo& f);
