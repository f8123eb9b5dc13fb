# System DLLs that a program may load at the first call into them instead of at its start
# (delay-loaded), so a program that needs them only later starts faster. A program lists the ones
# it wants late in its QVT_LATE_DLLS property; `qvt_system_dll(<name>)` gives the link item that
# honours it. Every function a late program calls from such a DLL must be listed, with its
# stack-byte suffix, in cmake/late_dlls/<name>.def; one that is missing would be imported at the
# start again (the DLL's ordinary import library follows, for its data such as GUIDs), which the
# check of the built files reports.
set(QVT_LATE_DLL_NAMES comctl32 comdlg32 gdi32 gdiplus ole32 shell32 shlwapi user32 winmm)
if(NOT QVT_DLLTOOL)
    string(REGEX REPLACE "g\\+\\+(-posix)?$" "dlltool" _dlltool_guess "${CMAKE_CXX_COMPILER}")
    find_program(QVT_DLLTOOL NAMES ${_dlltool_guess} i686-w64-mingw32-dlltool REQUIRED)
endif()

# Makes the link target late_<name>: the delay-load import library of <name>.dll, made from the
# function list <def>.
function(qvt_late_dll_library name def)
    set(lib ${CMAKE_BINARY_DIR}/late_dlls/lib${name}_late.a)
    add_custom_command(OUTPUT ${lib}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/late_dlls
        COMMAND ${QVT_DLLTOOL} --kill-at --input-def ${def} --dllname ${name}.dll --output-delaylib ${lib}
        DEPENDS ${def} VERBATIM)
    add_custom_target(late_${name}_archive DEPENDS ${lib})
    add_library(late_${name} INTERFACE)
    add_dependencies(late_${name} late_${name}_archive)
    target_link_libraries(late_${name} INTERFACE ${lib})
    # The linker drops an import's call stub when only its pointer is referenced, but a late
    # import's pointer starts out aimed at that stub: naming every stub keeps them.
    file(STRINGS ${def} entries REGEX "^[A-Za-z_][A-Za-z0-9_]*@[0-9]+")
    foreach(entry IN LISTS entries)
        string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*@[0-9]+" symbol "${entry}")
        target_link_options(late_${name} INTERFACE "LINKER:-u,_${symbol}")
    endforeach()
    set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${def})
endfunction()

foreach(dll IN LISTS QVT_LATE_DLL_NAMES)
    qvt_late_dll_library(${dll} ${CMAKE_CURRENT_LIST_DIR}/late_dlls/${dll}.def)
    target_link_libraries(late_${dll} INTERFACE ${dll})
endforeach()

# The link item for system DLL `name`: its late form for a program that lists it in QVT_LATE_DLLS.
function(qvt_system_dll name out_var)
    if(name IN_LIST QVT_LATE_DLL_NAMES)
        set(${out_var} "$<IF:$<IN_LIST:${name},$<TARGET_PROPERTY:QVT_LATE_DLLS>>,late_${name},${name}>"
            PARENT_SCOPE)
    else()
        set(${out_var} ${name} PARENT_SCOPE)
    endif()
endfunction()
