#pragma once

#include "comun/Fallo.h"

#include <QList>
#include <QString>
#include <QVariant>

struct Configuracion;
struct px_doc;

// One value of a row for registra: the column as the statement names it and the
// value as the writer has it (text, number or flag). The table decides the type.
struct ColumnaOrvo
{
    QString nombre;
    QVariant valor;
};

// The Orvo table registra.db, linked for the whole run and written through
// pxlib. Every value is converted to the type that the table itself declares
// for its field, and text is stored in Windows-1252. pxlib takes no Paradox
// locks and keeps the header and the last block in memory, so the file itself
// is held only for the length of one append: a handle kept open for the run
// would write stale data back over what Orvo changed meanwhile.
class ConexionOrvo
{
public:
    ConexionOrvo();
    ~ConexionOrvo();
    ConexionOrvo(const ConexionOrvo&) = delete;
    ConexionOrvo& operator=(const ConexionOrvo&) = delete;

    // Finds registra.db in the folder, whatever the letter case of its name, and
    // checks that pxlib can append to it: a table whose header does not hold
    // together is refused before pxlib writes a byte. Each column of filaTipo
    // must be in the table, in a type that takes its value.
    Fallo Abre(const QString& dirOrvo, const QList<ColumnaOrvo>& filaTipo = {});
    bool Abierta() const { return !m_ruta.isEmpty(); }
    void Cierra();
    const QString& Ruta() const { return m_ruta; }

    // Appends one row. Fields the row does not name stay null. A field the table
    // lacks is the missing-field failure, a value the field cannot take is a
    // refused statement, and a failure of the file is the generic one.
    Fallo Agrega(const QList<ColumnaOrvo>& fila);

    // The insert that Agrega performs, with its values written in as texts, for
    // the debug log.
    static QString TextoInsercion(const QList<ColumnaOrvo>& fila);

private:
    Fallo AbreArchivo();
    Fallo AdmiteFila(const QList<ColumnaOrvo>& fila) const;
    Fallo AgregaAlArchivo(const QList<ColumnaOrvo>& fila);
    void CierraArchivo();
    static void Notifica(px_doc* px, int tipo, const char* mensaje, void* datos);
    QString UltimoError(const QString& siNoHay) const;

    px_doc* m_px = nullptr;
    QString m_ruta;
    QString m_ultimoError;
};

// The path of registra.db in the folder, in whatever letter case it exists;
// "" when there is none or the folder is empty or missing.
QString BuscaTablaRegistra(const QString& dirOrvo);

// The two checks of the run before it reads anything.
bool ExisteTablaRegistra(const QString& dirOrvo);
bool ExisteIniOrvo(const QString& dirINIorvo);

// Opens the run's Orvo connection on DirORVO, for the row that GrabaOrvo writes.
Fallo AbreConexionOrvo(const Configuracion& cfg, ConexionOrvo& cnx);
