# The build folder is laid out like an installation:
#   bin/  programs    lib/  host libraries    addons/NAME/NAME.so  modules loaded at run time
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(HALIX_ADDONS_DIR ${PROJECT_BINARY_DIR}/addons)

# halix_add_target(<name> <EXECUTABLE|SHARED|STATIC|OBJECT|MODULE>
#     SOURCES ... [DEPENDS ...] [PUBLIC_DEPENDS ...] [DEFINES ...] [INCLUDE_ROOT <folder>])
#
# INCLUDE_ROOT is the folder from which the target and its users spell their includes.
function(halix_add_target name kind)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" INCLUDE_ROOT "SOURCES;DEPENDS;PUBLIC_DEPENDS;DEFINES")

    if(kind STREQUAL "EXECUTABLE")
        add_executable(${name} ${arg_SOURCES})
    else()
        add_library(${name} ${kind} ${arg_SOURCES})
    endif()
    target_link_libraries(${name} PUBLIC ${arg_PUBLIC_DEPENDS} PRIVATE ${arg_DEPENDS})
    target_include_directories(${name} PUBLIC ${arg_INCLUDE_ROOT})
    target_compile_definitions(${name} PRIVATE QT_DISABLE_DEPRECATED_BEFORE=0x050f00 ${arg_DEFINES})
    target_compile_options(${name} PRIVATE -Wall -Wextra -Wpedantic -Werror)

    if(kind MATCHES "MODULE|OBJECT")
        set_target_properties(${name} PROPERTIES
            CXX_VISIBILITY_PRESET hidden
            VISIBILITY_INLINES_HIDDEN ON)
    endif()
    # clang links its sanitizer runtimes into programs only, so libraries leave them undefined.
    if(kind MATCHES "MODULE|SHARED" AND NOT HALIX_FUZZ)
        target_link_options(${name} PRIVATE LINKER:--no-undefined)
    endif()
    if(kind STREQUAL "MODULE")
        set_target_properties(${name} PROPERTIES
            PREFIX ""
            LIBRARY_OUTPUT_DIRECTORY ${HALIX_ADDONS_DIR}/${name})
        set_property(GLOBAL APPEND PROPERTY HALIX_MODULES ${name})
    endif()
endfunction()
