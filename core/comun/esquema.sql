-- Local database of the program: five tables and the one row of
-- cfgcomunicacion. Keys never come back once a row is deleted.
CREATE TABLE cfgcomunicacion (
    com_automatico          INTEGER,
    com_borrar              INTEGER,
    com_cerrarautomatico    INTEGER,
    com_frecuencia_tipo     INTEGER,
    com_frecuencia_cantidad INTEGER,
    com_inicio              TEXT NOT NULL,
    com_fin                 TEXT,
    com_fecha               INTEGER,
    com_minutos_duplicado   INTEGER
);
INSERT INTO cfgcomunicacion VALUES (0, 0, 0, 0, 10, '00:00:00', '23:59:59', 0, 0);

CREATE TABLE registradores (
    idreloj               INTEGER PRIMARY KEY AUTOINCREMENT,
    rel_numero            TEXT,
    rel_descripcion       TEXT,
    rel_tipo_comunicacion INTEGER,
    rel_serie             TEXT,
    rel_velocidad         TEXT,
    rel_ip                TEXT,
    rel_tcp               TEXT,
    rel_activo            INTEGER,
    rel_modelo            INTEGER,
    rel_archivo           TEXT,
    rel_clave             INTEGER
);

CREATE TABLE personas (
    idpersona        INTEGER PRIMARY KEY AUTOINCREMENT,
    per_apellido     TEXT,
    per_nombre       TEXT,
    per_nombre_corto TEXT,
    per_fecha_alta   TEXT,
    per_numero       INTEGER,
    per_tipo         INTEGER,
    per_tarjeta      INTEGER
);
CREATE INDEX personas_numero ON personas (per_numero);

CREATE TABLE huellas (
    idpersona INTEGER,
    hue_dedo  TEXT,
    hue_tmp   TEXT
);

CREATE TABLE fichadas (
    fichada_fecha       TEXT,
    fichada_hora        INTEGER,
    fichada_numero      TEXT,
    fichada_registrador TEXT,
    fichada_estado      TEXT,
    fichada_evento      TEXT,
    fichada_idpersona   INTEGER
);
CREATE INDEX fichadas_duplicado ON fichadas (fichada_numero, fichada_fecha, fichada_hora);
