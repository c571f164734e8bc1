# cmake -DRAIZ=<source tree> -P cuartos.cmake
# The rooms depend one way: a file includes only its own room and the rooms
# before it. Core's rooms, then the windows' (admin, which console opens, then
# console, which the client edition reuses):
#   comun <- reloj <- configuracion <- registradores <- personas <- destinos
#         <- corrida <- admin <- console <- client
# Every "..." include of every source under core/, console/, admin/ and client/
# is read; one that names a later room, or a file that is in no room, fails.
cmake_minimum_required(VERSION 3.25)
set(CUARTOS comun reloj configuracion registradores personas destinos corrida admin console client)
set(VENTANAS admin console client)

# The room of a file of the tree, by its path from RAIZ; "" outside every room.
function(cuarto_de ruta salida)
    set(c "")
    if(ruta MATCHES "^core/([^/]+)/")
        set(c ${CMAKE_MATCH_1})
    elseif(ruta MATCHES "^([^/]+)/")
        set(c ${CMAKE_MATCH_1})
    endif()
    if(NOT c IN_LIST CUARTOS)
        set(c "")
    endif()
    set(${salida} "${c}" PARENT_SCOPE)
endfunction()

# Where the compiler finds an include of a file in carpeta: beside the file
# first, then core/ (core's rooms are named "room/File.h"), then the window
# libraries' folders, whose headers are named bare.
function(resuelve carpeta nombre salida)
    set(r "")
    foreach(base ${carpeta} core ${VENTANAS})
        if(EXISTS ${RAIZ}/${base}/${nombre} AND NOT IS_DIRECTORY ${RAIZ}/${base}/${nombre})
            cmake_path(SET r NORMALIZE "${base}/${nombre}")
            break()
        endif()
    endforeach()
    set(${salida} "${r}" PARENT_SCOPE)
endfunction()

set(fuentes "")
foreach(raiz core console admin client)
    file(GLOB_RECURSE f RELATIVE ${RAIZ} ${RAIZ}/${raiz}/*.h ${RAIZ}/${raiz}/*.cpp)
    list(APPEND fuentes ${f})
endforeach()
list(SORT fuentes)
list(LENGTH fuentes cuantas)
if(cuantas LESS 100)
    message(FATAL_ERROR "solo ${cuantas} fuentes en ${RAIZ}: la raiz no es la del proyecto")
endif()

set(faltas "")
foreach(fuente ${fuentes})
    cuarto_de(${fuente} propio)
    if(propio STREQUAL "")
        list(APPEND faltas "${fuente}: no esta en ningun cuarto")
        continue()
    endif()
    list(FIND CUARTOS ${propio} rango)
    get_filename_component(carpeta ${fuente} DIRECTORY)
    file(STRINGS ${RAIZ}/${fuente} lineas REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(linea ${lineas})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" nombre "${linea}")
        resuelve(${carpeta} ${nombre} incluido)
        if(incluido STREQUAL "")
            list(APPEND faltas "${fuente}: incluye ${nombre}, que no esta en el arbol")
            continue()
        endif()
        cuarto_de(${incluido} otro)
        if(otro STREQUAL "")
            list(APPEND faltas "${fuente}: incluye ${incluido}, que no esta en ningun cuarto")
            continue()
        endif()
        list(FIND CUARTOS ${otro} rango_otro)
        if(rango_otro GREATER rango)
            list(APPEND faltas "${fuente}: ${propio} incluye ${incluido}, de ${otro}, que va despues")
        endif()
    endforeach()
endforeach()

if(faltas)
    list(LENGTH faltas n)
    list(JOIN faltas "\n  " texto)
    string(REPLACE ";" " <- " orden "${CUARTOS}")
    message(FATAL_ERROR "${n} inclusiones contra el orden ${orden}:\n  ${texto}")
endif()
message(STATUS "${cuantas} fuentes, cada una incluye solo su cuarto y los anteriores")
