# Writes the link list of every target of the build into layer_links.txt in the build folder,
# for tools/check_layers.py --links: one line per target, "TARGET<tab>TYPE<tab>FOLDER<tab>LINKS",
# FOLDER the target's CMakeLists.txt folder relative to the tree and LINKS what it links itself
# (LINK_LIBRARIES) and hands on (INTERFACE_LINK_LIBRARIES), as a CMake list. Included last by the
# top CMakeLists.txt, once every folder has made its targets.

function(quillo_targets_below directory result)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        quillo_targets_below(${subdirectory} below)
        list(APPEND targets ${below})
    endforeach()
    set(${result} ${targets} PARENT_SCOPE)
endfunction()

function(quillo_write_layer_links file)
    quillo_targets_below(${CMAKE_SOURCE_DIR} targets)
    set(lines "")
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(source_dir ${target} SOURCE_DIR)
        file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${source_dir})
        set(links "")
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(items ${target} ${property})
            if(items)
                list(APPEND links ${items})
            endif()
        endforeach()
        list(REMOVE_DUPLICATES links)
        if(folder STREQUAL "")
            set(folder ".")
        endif()
        string(APPEND lines "${target}\t${type}\t${folder}\t${links}\n")
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()

quillo_write_layer_links(${CMAKE_BINARY_DIR}/layer_links.txt)
