#pragma once

#include <QString>
#include <QStringList>

// Privilege values of per_tipo and the three ways the windows spell them.
constexpr qint32 PrivPersona = 0;
constexpr qint32 PrivEnrolador = 1;
constexpr qint32 PrivAdministrador = 2;
constexpr qint32 PrivSupervisor = 3;

// The person list's text; "" outside 0..3.
QString TextoPrivilegioLista(qint32 privilegio);

// The texts of the person editor's privilege box, in value order.
QStringList TextosPrivilegioCaja();
// The value of a box text; false for any other text.
bool PrivilegioDeTextoCaja(const QString& texto, qint32& privilegio);

// The clock user list's text; "" outside 0..3.
QString TextoPrivilegioReloj(qint32 privilegio);
// The value of a clock list text; 0 for any other text.
qint32 PrivilegioDeTextoReloj(const QString& texto);
