# A program folder holds the executable and its local database quorvik.mdb.

# Gives a program folder its empty quorvik.mdb. An existing file is kept, so a
# rebuild never wipes an operator's data.
function(quorvik_base_vacia target carpeta)
    add_custom_command(
        OUTPUT ${carpeta}/quorvik.mdb
        COMMAND ${CMAKE_COMMAND} -E make_directory ${carpeta}
        COMMAND quorvik_creabase ${carpeta}/quorvik.mdb
        DEPENDS quorvik_creabase ${PROJECT_SOURCE_DIR}/core/comun/esquema.sql
        COMMENT "Base local vacia en ${carpeta}")
    add_custom_target(${target}_base ALL DEPENDS ${carpeta}/quorvik.mdb)
endfunction()

# Installs a program into its own folder under the prefix, with an empty
# quorvik.mdb beside it. The build folder's database may hold punches from a
# trial, so the installed one comes from a copy nothing runs on; and an
# installed database is an operator's, so a later install leaves it alone. It
# gets what the program's own files get under the usual umask: nothing for
# other accounts, whatever mode an older build left on the copy.
function(quorvik_instala target)
    set(vacia ${CMAKE_BINARY_DIR}/instalacion/${target})
    quorvik_base_vacia(${target}_instalacion ${vacia})
    install(TARGETS ${target} RUNTIME DESTINATION ${target})
    install(CODE "
        set(carpeta \"\${CMAKE_INSTALL_PREFIX}/${target}\")
        if(EXISTS \"\$ENV{DESTDIR}\${carpeta}/quorvik.mdb\")
            message(STATUS \"Kept: \$ENV{DESTDIR}\${carpeta}/quorvik.mdb\")
        else()
            file(INSTALL DESTINATION \"\${carpeta}\" TYPE FILE FILES \"${vacia}/quorvik.mdb\"
                 PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ)
        endif()")
endfunction()
