#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct Fallo;

// One row of a window's person list: its text and its check mark.
struct FilaMarcada
{
    QString texto;
    bool marcado = false;
};

enum class SeleccionSubida
{
    Todas,     // every person
    Seleccion, // the persons whose list row is checked
    Fecha      // the persons registered from the picker's moment on
};

// Whether the upload or the deletion takes a person. Under Seleccion an
// unchecked row leaves the person out; a person with no row (added after the
// list was filled) is taken only when `sinFilaSeToma`: the upload sends them,
// the deletion never removes a user the operator did not choose.
// Under Fecha the stored yyyymmdd counts from the start of its day; a date
// that cannot be read fails.
bool PersonaSeleccionada(SeleccionSubida seleccion, qint32 idPersona, const QString& fechaAlta,
                         const QList<FilaMarcada>& lista, bool sinFilaSeToma, const QDateTime& desde, Fallo& fallo);

enum class SeleccionDescarga
{
    Todas,
    Seleccion, // the checked rows
    Nuevas     // the users on the clock whose number is not in personas
};

// Whether the download takes a clock user. idPersona is what BuscaIdPersona
// gave for the user's number (-3: not in personas).
bool UsuarioTomado(SeleccionDescarga seleccion, bool marcado, qint32 idPersona);
