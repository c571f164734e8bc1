#!/usr/bin/env bash
# Set-up, build, run and test of Quorvik on Debian 12.
#   scripts/quorvik.sh run    install what the programs need, build the two
#                             programs alone, start quorvik
#   scripts/quorvik.sh test   install that and what the tests need, build
#                             everything twice (plain, and under
#                             AddressSanitizer and UndefinedBehaviorSanitizer
#                             in build-asan), start the test servers on
#                             127.0.0.1, run every test in both builds, stop
#                             them
#   scripts/quorvik.sh test -R NAME   the same, passing the rest to ctest
# Either runs as root or as an ordinary account with sudo: what needs root
# (packages, the Firebird server, its SYSDBA password) goes through sudo, and
# the test PostgreSQL then runs under the account itself.
set -euo pipefail

RAIZ=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$RAIZ/build"
BUILD_ASAN="$RAIZ/build-asan"

# What the two programs need to build and run: an office PC installs only these.
PAQUETES_PROGRAMA=(
    qt6-base-dev qt6-serialport-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-ibase libqt6sql6-odbc
    odbc-postgresql tdsodbc pxlib-dev libsodium-dev libfprint-2-dev pkg-config ninja-build cmake g++
)
# What the tests add: their servers, drivers and fixtures, the display for the
# window tests, the fuzzer's compiler and the format check.
PAQUETES_PRUEBAS=(
    libqt6sql6-psql unixodbc-dev libsqliteodbc postgresql firebird3.0-server xvfb xauth fonts-dejavu-core
    sqlite3 libclang-rt-14-dev clang clang-format git
)

dice() { printf '%s\n' "quorvik: $*" >&2; }

como_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        dice "hace falta ser root para instalar paquetes: $*"
        exit 1
    fi
}

apt_instala() {
    dice "instalando: $*"
    como_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 update -qq
    como_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 install -y -q \
        --no-install-recommends "$@"
}

# Installs the packages named that are missing.
instala() {
    local faltan=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltan+=("$p")
    done
    if [ ${#faltan[@]} -gt 0 ]; then
        apt_instala "${faltan[@]}"
    fi
}

instala_pruebas() {
    instala "${PAQUETES_PROGRAMA[@]}" "${PAQUETES_PRUEBAS[@]}"
    # The outside protocol client of the tests runs on node. Debian's nodejs and
    # npm only when there is no node at all: a node from elsewhere bundles npm
    # and conflicts with Debian's package.
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        apt_instala nodejs npm
    fi
}

# compila FOLDER ON|OFF [CMAKE OPTIONS...]: with the tests and their tools, or
# the two programs alone.
compila() {
    local carpeta=$1 pruebas=$2
    shift 2
    cmake -S "$RAIZ" -B "$carpeta" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING="$pruebas" "$@" >/dev/null
    cmake --build "$carpeta"
}

ejecuta() {
    instala "${PAQUETES_PROGRAMA[@]}"
    compila "$BUILD" OFF
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        dice "no hay pantalla (DISPLAY vacio): quorvik es un programa de escritorio."
        dice "El programa quedo compilado en $BUILD/quorvik; inicielo desde una sesion grafica."
        exit 1
    fi
    exec "$BUILD/quorvik/quorvik"
}

# --- test servers ------------------------------------------------------------

W=""
PG_BIN=/usr/lib/postgresql/15/bin

# PostgreSQL refuses to run as root: under root it runs as the postgres
# account, otherwise as the account that runs the tests, which owns its folder.
como_postgres() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

# Reads one value of Firebird's SYSDBA.password (a file only root may read),
# without running it: the value after NAME=, quotes removed.
valor_sysdba() {
    como_root cat /etc/firebird/3.0/SYSDBA.password |
        sed -n "s/^[[:space:]]*$1=[\"']\{0,1\}\([^\"']*\)[\"']\{0,1\}[[:space:]]*\$/\1/p" | tail -n 1
}

para_servidores() {
    set +e
    if [ -n "$W" ]; then
        if [ -f "$W/pg/data/postmaster.pid" ]; then
            como_postgres "$PG_BIN/pg_ctl" -D "$W/pg/data" -m fast -w stop >/dev/null 2>&1
        fi
        if [ -f "$W/fbguard.pid" ]; then
            como_root start-stop-daemon --stop --pidfile "$W/fbguard.pid" --retry TERM/10/KILL/5 >/dev/null 2>&1
        fi
        # The Firebird database belongs to the firebird account.
        [ -d "$W/fb" ] && como_root rm -rf "$W/fb"
        rm -rf "$W"
    fi
}

espera_puerto() {
    local puerto=$1
    for _ in $(seq 1 100); do
        (exec 3<>"/dev/tcp/127.0.0.1/$puerto") 2>/dev/null && return 0
        sleep 0.1
    done
    dice "el puerto $puerto no respondio"
    return 1
}

inicia_postgres() {
    local clave
    clave=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    install -d -m 0700 "$W/pg"
    (umask 077 && printf '%s\n' "$clave" >"$W/pg/pwfile")
    if [ "$(id -u)" -eq 0 ]; then
        chown -R postgres:postgres "$W/pg"
    fi
    como_postgres "$PG_BIN/initdb" -D "$W/pg/data" -U postgres --pwfile="$W/pg/pwfile" \
        --auth-local=trust --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$W/pg/initdb.log"
    como_postgres "$PG_BIN/pg_ctl" -D "$W/pg/data" -l "$W/pg/server.log" -w \
        -o "-c listen_addresses=127.0.0.1 -p 55432 -k $W/pg -c fsync=off" start >/dev/null
    como_postgres "$PG_BIN/psql" -q -h "$W/pg" -p 55432 -U postgres -v ON_ERROR_STOP=1 \
        -c "CREATE ROLE quorvik LOGIN PASSWORD '$clave'" -c "CREATE DATABASE quorvik_test OWNER quorvik" >/dev/null
    export QUORVIK_TEST_PG_HOST=127.0.0.1 QUORVIK_TEST_PG_PORT=55432 QUORVIK_TEST_PG_USER=quorvik
    export QUORVIK_TEST_PG_PASS="$clave" QUORVIK_TEST_PG_DB=quorvik_test
}

inicia_firebird() {
    ISC_USER=$(valor_sysdba ISC_USER)
    ISC_PASSWORD=$(valor_sysdba ISC_PASSWORD)
    if [ -z "$ISC_USER" ] || [ -z "$ISC_PASSWORD" ]; then
        dice "no se pudo leer la clave de SYSDBA en /etc/firebird/3.0/SYSDBA.password"
        return 1
    fi
    export ISC_USER ISC_PASSWORD
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
        dice "el puerto 3050 ya esta en uso; se usa el Firebird que escucha alli"
    else
        como_root install -d -o firebird -g firebird -m 0770 /run/firebird3.0
        como_root start-stop-daemon --start --background --make-pidfile --pidfile "$W/fbguard.pid" \
            --chuid firebird --exec /usr/sbin/fbguard -- -forever
        espera_puerto 3050
    fi
    como_root install -d -o firebird -g firebird -m 0770 "$W/fb"
    echo "CREATE DATABASE 'localhost:$W/fb/veltra.fdb' DEFAULT CHARACTER SET UTF8;" | isql-fb -q
    export QUORVIK_TEST_FB_HOST=localhost QUORVIK_TEST_FB_DB="$W/fb/veltra.fdb"
    export QUORVIK_TEST_FB_USER="$ISC_USER" QUORVIK_TEST_FB_PASS="$ISC_PASSWORD"
}

prueba() {
    instala_pruebas
    compila "$BUILD" ON
    compila "$BUILD_ASAN" ON -DQUORVIK_SANITIZE=ON
    W=$(mktemp -d /tmp/quorvik-pruebas.XXXXXX)
    chmod 0755 "$W"
    trap para_servidores EXIT
    inicia_postgres
    inicia_firebird
    install -d -m 0700 "$W/xdg" "$W/config"
    export XDG_RUNTIME_DIR="$W/xdg" XDG_CONFIG_HOME="$W/config" QT_QPA_PLATFORM=offscreen
    # Both suites run on the same servers, each whole even when the other failed.
    local fallo=0
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@" || fallo=1
    dice "las mismas pruebas con AddressSanitizer y UndefinedBehaviorSanitizer ($BUILD_ASAN)"
    ctest --test-dir "$BUILD_ASAN" --output-on-failure -j "$(nproc)" "$@" || fallo=1
    return "$fallo"
}

case "${1:-}" in
run) ejecuta ;;
test)
    shift
    prueba "$@"
    ;;
*)
    echo "uso: $0 run|test" >&2
    exit 2
    ;;
esac
