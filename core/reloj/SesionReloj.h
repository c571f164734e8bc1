#pragma once

class ControlReloj;

// A clock from its connect on: disconnected exactly once, on whatever path
// leaves the scope. Desconecta says where, when the order against a box or a
// log line matters; the scope's end covers every other way out.
class SesionReloj
{
public:
    explicit SesionReloj(ControlReloj& reloj) : m_reloj(&reloj) {}
    ~SesionReloj();
    SesionReloj(const SesionReloj&) = delete;
    SesionReloj& operator=(const SesionReloj&) = delete;

    void Desconecta();

private:
    ControlReloj* m_reloj;
};
