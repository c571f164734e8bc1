#pragma once

#include "comun/Fallo.h"

#include <QString>
#include <memory>

class Dialogos;

// The program folder's lock, held for as long as this lives. Two programs on
// one folder would deliver every punch twice, so only one may run there. The
// system drops the lock with the process that held it: one that crashed or was
// killed never keeps the next start out. The file is this account's alone: a
// link or another account's file at its name is refused.
class InstanciaUnica
{
public:
    explicit InstanciaUnica(const QString& carpetaPrograma);
    ~InstanciaUnica();
    InstanciaUnica(const InstanciaUnica&) = delete;
    InstanciaUnica& operator=(const InstanciaUnica&) = delete;

    // False when another program holds the folder, or the lock could not be made.
    bool Tomada() const { return m_fd >= 0; }
    // Why it was not taken; empty when another program holds it.
    const Fallo& Motivo() const { return m_motivo; }

    static QString NombreArchivo() { return QStringLiteral("quorvik.lck"); }

private:
    int m_fd = -1;
    int m_anterior = -1; // the lock file an older version left, while it is replaced
    Fallo m_motivo;
};

// Takes the folder's lock for a program that starts, or tells the operator
// why it cannot run; nothing else is touched then. Null when refused.
std::unique_ptr<InstanciaUnica> TomaInstanciaUnica(const QString& carpetaPrograma, Dialogos& dialogos);
