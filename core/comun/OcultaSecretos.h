#pragma once

#include <QString>
#include <QStringList>

// A text a driver or a library gave back, made fit for a log line or a box: every
// copy of each secret (a connection text, a database path, a password) becomes
// the mask, whatever its case, the longest first so that a password inside a
// connection text goes with the text; then any "PWD=" or "PASSWORD=" value a
// driver quotes back, braced or not, keeps its key and loses its value. Empty
// secrets are passed over. Each log keeps the mask its readers know.
QString OcultaSecretos(QString texto, QStringList secretos, const QString& mascara);
