# cmake -DBUILD=<build tree> -DPREFIJO=<empty folder> -P instalacion.cmake
# Installs both programs under PREFIJO twice: the first time each gets its own
# folder with an empty database beside it; the second keeps a database an
# operator has used.
file(REMOVE_RECURSE ${PREFIJO})

function(instala)
    execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIJO} RESULT_VARIABLE r)
    if(NOT r EQUAL 0)
        message(FATAL_ERROR "cmake --install fallo: ${r}")
    endif()
endfunction()

instala()
file(READ ${BUILD}/instalacion/quorvik/quorvik.mdb vacia HEX)
foreach(programa quorvik Quorvikw)
    if(NOT EXISTS ${PREFIJO}/${programa}/${programa})
        message(FATAL_ERROR "falta ${PREFIJO}/${programa}/${programa}")
    endif()
    file(READ ${PREFIJO}/${programa}/quorvik.mdb base HEX)
    if(NOT base STREQUAL vacia)
        message(FATAL_ERROR "${PREFIJO}/${programa}/quorvik.mdb no es la base vacia")
    endif()
endforeach()

# The database will hold persons and fingerprint templates: other accounts get
# no access to the installed one.
foreach(programa quorvik Quorvikw)
    execute_process(COMMAND stat -c %a ${PREFIJO}/${programa}/quorvik.mdb OUTPUT_VARIABLE modo
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT modo STREQUAL "640")
        message(FATAL_ERROR "${PREFIJO}/${programa}/quorvik.mdb queda con modo ${modo}, no 640")
    endif()
endforeach()

file(WRITE ${PREFIJO}/quorvik/quorvik.mdb "fichadas de un operador")
instala()
file(READ ${PREFIJO}/quorvik/quorvik.mdb usada)
if(NOT usada STREQUAL "fichadas de un operador")
    message(FATAL_ERROR "la instalacion reemplazo la base en uso")
endif()
