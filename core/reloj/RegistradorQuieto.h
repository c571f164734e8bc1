#pragma once

#include <QtGlobal>

class ControlReloj;

// A connected clock held still for a few commands: disabled from construction,
// so it takes no punch meanwhile, and enabled again exactly once on whatever
// path leaves the scope, also when the disable seemed to fail (its answer may
// be what got lost).
class RegistradorQuieto
{
public:
    RegistradorQuieto(ControlReloj& reloj, qint32 maquina);
    ~RegistradorQuieto();
    RegistradorQuieto(const RegistradorQuieto&) = delete;
    RegistradorQuieto& operator=(const RegistradorQuieto&) = delete;

    // The clock said it is disabled.
    bool Quieto() const { return m_quieto; }

private:
    ControlReloj& m_reloj;
    qint32 m_maquina;
    bool m_quieto;
};
