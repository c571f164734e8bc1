#pragma once

#include <QString>

// The password written with every user record sent to a clock. It is a setting
// of the installation, kept apart from Quorvik.dat in a small file of the
// program folder (key ClaveUsuarioReloj); missing, it is empty. Never log it.
QString RutaInstalacion(const QString& carpetaPrograma);
QString LeeClaveUsuarioReloj(const QString& carpetaPrograma);
