#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <QStringList>

// Passwords in Quorvik.dat are sealed with libsodium under a key that only this
// user on this machine can rebuild: BLAKE2b of a per-user random secret (kept
// 0600 under $XDG_CONFIG_HOME/quorvik/ or ~/.config/quorvik/) and
// /etc/machine-id. The stored form is a marker and hex digits, so it never holds
// "=", ",", a blank or a quote, which the settings loader would split on.
namespace ClaveProtegida {

// The stored form of a clear password. An empty password stays empty.
Fallo Protege(const QString& clara, QString& guardada);

// Whether a stored value is in the sealed form.
bool EstaProtegida(const QString& guardada);

// The clear password of a stored value. A value without the marker is a clear
// password from an older file and comes back as it is. A sealed value that
// cannot be opened (another user, another machine, a damaged file) comes back
// empty and is logged under the name given; the secret itself is never logged.
// `ilegible` then gets the sealed value as it was, so it can be written back.
QString Abre(const QString& guardada, const QString& nombre, QString* ilegible = nullptr);

// The same for the Pwd parts of an ODBC connection text: each part's value is
// sealed in place, the rest of the text is left as it is. `ilegibles` holds,
// per Pwd part in order, the seal that could not be opened ("" where it
// opened). A Pwd part still empty where such a seal stood gets that seal back
// unchanged: only a new password typed there replaces it.
Fallo ProtegePwd(const QString& texto, QString& guardado, const QStringList& ilegibles = {});
QString AbrePwd(const QString& guardado, const QString& nombre, QStringList* ilegibles = nullptr);

// The seals of `ilegibles` that a save of `texto` would still write back: the
// ones whose Pwd part is still empty; "" for the others.
QStringList SellosPendientes(const QString& texto, const QStringList& ilegibles);

} // namespace ClaveProtegida
