#pragma once

#include <QString>

// Every message box, question and modal dialog that core code or a window
// raises goes through here, so tests can script the answers and read the texts.
class Dialogos
{
public:
    enum class Icono
    {
        Ninguno,
        Informacion,
        Pregunta,
        Advertencia,
        Critico
    };
    enum class Botones
    {
        Aceptar,
        AceptarCancelar,
        SiNo,
        SiNoCancelar
    };
    enum class Respuesta
    {
        Aceptar,
        Cancelar,
        Si,
        No
    };

    virtual ~Dialogos() = default;

    // An empty title means the program's title.
    virtual Respuesta Mensaje(const QString& texto, const QString& titulo = QString(),
                              Botones botones = Botones::Aceptar, Icono icono = Icono::Ninguno) = 0;

    // The database-file dialog, shown modally. Answers with the RutaElegida
    // protocol: "" when the operator cancelled, else the path of an existing file.
    virtual QString MuestraFrmODBC() = 0;
};

// The program's title, used by boxes that carry no title of their own.
QString TituloPrograma();
