#pragma once

class ControlReloj;

// A clock from its connect on: disconnected exactly once, on whatever path
// leaves the scope. Desconecta says where, when the order against a box or a
// log line matters; the scope's end covers every other way out.
class SesionRegistrador
{
public:
    explicit SesionRegistrador(ControlReloj& reloj) : m_reloj(&reloj) {}
    ~SesionRegistrador();
    SesionRegistrador(const SesionRegistrador&) = delete;
    SesionRegistrador& operator=(const SesionRegistrador&) = delete;

    void Desconecta();

private:
    ControlReloj* m_reloj;
};
