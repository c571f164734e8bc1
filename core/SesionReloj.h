#pragma once

class ControlReloj;

// A connected clock, disconnected exactly once on whatever path leaves the
// scope. Desconecta says where, when the order against a box or a log line
// matters; the scope's end is the fallback for every other way out.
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
