find_program(THRIFT_COMPILER thrift REQUIRED)
pkg_check_modules(Thrift REQUIRED IMPORTED_TARGET thrift)

# halix_add_thrift_library(<name> [SERVICES <service>...])
#
# Generates the code of <name>.thrift and builds it as the shared library idl_<name>, so that the
# host and the add-on see the same types. Its users include "idl/<name>_types.h" and
# "idl/<service>.h". SERVICES names every service that the file declares.
function(halix_add_thrift_library name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" SERVICES)
    set(definition ${CMAKE_CURRENT_SOURCE_DIR}/${name}.thrift)
    set(root ${PROJECT_BINARY_DIR}/generated)

    # The compiler writes no source of types for a file that only has services.
    set(outputs ${root}/idl/${name}_types.h)
    file(STRINGS ${definition} types REGEX "^(enum|exception|struct|union) ")
    if(types)
        list(APPEND outputs ${root}/idl/${name}_types.cpp)
    endif()
    foreach(service IN LISTS arg_SERVICES)
        list(APPEND outputs ${root}/idl/${service}.cpp ${root}/idl/${service}.h)
    endforeach()

    add_custom_command(OUTPUT ${outputs}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${root}/idl
        COMMAND ${THRIFT_COMPILER} --gen cpp:moveable_types,cob_style,no_skeleton
            -out ${root}/idl ${definition}
        DEPENDS ${definition}
        COMMENT "Generating the code of ${name}.thrift"
        VERBATIM)

    # Generated code is not held to the project's warnings.
    add_library(idl_${name} SHARED ${outputs})
    set_target_properties(idl_${name} PROPERTIES AUTOMOC OFF AUTORCC OFF)
    target_include_directories(idl_${name} SYSTEM PUBLIC ${root})
    target_link_libraries(idl_${name} PUBLIC PkgConfig::Thrift)
endfunction()
